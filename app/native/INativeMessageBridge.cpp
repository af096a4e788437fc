/*
 * Emits one "native" event per bridge call, with an empty "args" list when there are none.
 */
#include "app/native/INativeMessageBridge.h"

#include "app/events/EventLog.h"

namespace lw::app {

void recordNativeCall(const char* call, std::vector<std::string> args) {
    EventLog::emit("native", {{"call", call}, {"args", std::move(args)}});
}

}  // namespace lw::app
