#pragma once
// A page the system could not open (no browser, no URL handler) is not a silent tap: a box over
// whatever scene shows says so in the app's language, with the address to type in by hand.
//
//   UrlOpener::failed().add(showOpenFailedAlert);   // once, at start
#include <string>

namespace lw::app {

/// The message of the box for `url`, in Korean when `is_korean` is 1.
std::string openFailedMessage(const std::string& url, int is_korean);
/// Opens the box over the topmost canvas of the active scene (nothing without one).
void showOpenFailedAlert(const std::string& url);

}  // namespace lw::app
