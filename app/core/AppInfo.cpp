/*
 * Keeps the version string out of the header, so changing it recompiles one source.
 */
#include "app/core/AppInfo.h"

namespace lw::app {

const char* appVersion() {
    return "0.1.0";
}

}  // namespace lw::app
