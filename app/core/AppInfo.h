#pragma once
// The app's name and version, as shown and reported.

namespace lw::app {

inline constexpr const char* kAppName = "Little Wheels";
const char* appVersion();

}  // namespace lw::app
