#pragma once
// The reply of the information server's init request, checked as it enters.
//
// A reply is usable only when it is a JSON object with every key the app reads, each of its
// type; otherwise the menu goes on as after a failed request. Single notice entries that are
// malformed are skipped, and lists are cut at kMaxEntries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/info/ServerInfo.h"

namespace lw::app {

struct InitReply {
    static constexpr size_t kMaxEntries = 50;
    static constexpr size_t kMaxKeyLength = 64;

    int64_t time = 0;  // milliseconds
    Status_Info status;
    std::string youtubeLink, youtubeImg;
    std::string morePackage, moreIcon;

    // Read only when the notices are asked for.
    std::vector<Event_Info> events;
    int32_t popup_period = 0;
    /// House notices in reply order, before filtering; `action` is the entry's "package".
    std::vector<Popup_Info> popups;
    int32_t review_period = 0;

    /// Parses `text`; false, with the reason in `why`, when the reply is not usable.
    static bool parse(std::string_view text, bool withNotices, InitReply& out, std::string& why);
};

}  // namespace lw::app
