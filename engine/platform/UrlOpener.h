#pragma once
// Hands web pages to the system's URL handler. Only http and https URLs that parse cleanly
// are opened; anything else is refused with a log line. No shell is involved: the handler
// gets the URL as one argument. Headless, URLs are recorded instead of opened. A page the
// handler could not open (it is missing, or it ended with a failure) raises failed(), so the
// app can tell the person and show the address.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace lw {

class UrlOpener {
public:
    /// Opens `url` (or records it, headless). False when refused or the handler cannot start.
    static bool open(std::string_view url);

    /// Headless: record instead of opening. Set by the program (--headless) and by tests.
    static void setHeadless(bool on);
    static bool headless();

    /// URLs recorded while headless, in order.
    static const std::vector<std::string>& recorded();
    static void clearRecorded();

    /// Raised for every URL opened or recorded.
    static Event<const std::string&>& opened();
    /// Raised, on the main thread, for every URL the handler could not open.
    static Event<const std::string&>& failed();
    /// Raises failed() for handlers that have ended with a failure since the last call; the
    /// program calls it once a frame.
    static void poll();
    /// Headless: act as a system without a URL handler (every URL fails). For tests and QA.
    static void setHeadlessHandlerMissing(bool missing);
};

}  // namespace lw
