// Feeds arbitrary bytes to the information server's reply reader, with and without notices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/info/InitReply.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lw::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool withNotices : {true, false}) {
        lw::app::InitReply reply;
        std::string why;
        if (!lw::app::InitReply::parse(text, withNotices, reply, why) && why.empty())
            __builtin_trap();
    }
    return 0;
}
