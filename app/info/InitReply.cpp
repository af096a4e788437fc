/*
 * Turns the text of a server reply into a checked record in two passes: first the required keys
 * and their types, then the values. A fault in a required key rejects the whole reply, while a
 * fault inside a list entry costs only that entry. The small helpers above parse() each test one
 * thing and write the reason or a log line. The result is assembled in a local and handed over at
 * the end, so a rejected reply leaves the caller's record as it was.
 */
#include "app/info/InitReply.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/JsonValue.h"

namespace lw::app {

namespace {

// The type test is passed as a member function of JsonValue, so one helper serves objects, arrays
// and strings. `where` is the dotted prefix of the parent and appears only in the message, as in
// status_info."language".
bool need(const JsonValue& o, std::string_view key, bool (JsonValue::*is)() const,
          std::string_view where, std::string& why) {
    JsonValue v = o.get(key);
    if (v.valid() && (v.*is)()) return true;
    why = std::string(where) + "\"" + std::string(key) + "\" is missing or of the wrong type";
    return false;
}

// Judged by the number's text, not its value: 12 passes, while 1.0 and 1e3 fail because of the
// point and the exponent.
bool integral(const JsonValue& v) {
    if (!v.isNumber()) return false;
    std::string t = v.asText();
    return t.find_first_of(".eE") == std::string::npos;
}

bool needInt(const JsonValue& o, std::string_view key, std::string_view where, std::string& why) {
    if (integral(o.get(key))) return true;
    why = std::string(where) + "\"" + std::string(key) + "\" is missing or not an integer";
    return false;
}

std::optional<int64_t> parseInt64(std::string_view text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number within 64 bits: "60" and "-5" pass, while "60s", " 60",
    // "+60", an empty text and an overflowing value give nullopt.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

// Only logs; the limit itself is kept by the loops in parse().
void cut(size_t size, const char* what) {
    if (size > InitReply::kMaxEntries)
        Log::warning(std::string("information server: only the first ") +
                     std::to_string(InitReply::kMaxEntries) + " entries of " + what + " are read");
}

// On false, `out` may be partly filled, so the caller must drop it. An entry needs a key of 1 to
// kMaxKeyLength bytes and an interval that parseInt64 accepts; the other fields are copied without
// a check here.
bool readEvent(const JsonValue& e, Event_Info& out) {
    if (!e.isObject()) return false;
    out.tbl_key = e.getString("tbl_key");
    if (out.tbl_key.empty() || out.tbl_key.size() > InitReply::kMaxKeyLength) return false;
    std::optional<int64_t> interval = parseInt64(e.getText("interval"));
    if (!interval) return false;
    out.interval = *interval;
    out.event_name = e.getString("event_name");
    out.event_link = e.getString("event_link");
    out.img_url = e.getString("img_url");
    out.btn_text = e.getString("btn_text");
    out.fix_date = e.getText("fix_date");
    return true;
}

bool readPopup(const JsonValue& e, Popup_Info& out) {
    if (!e.isObject()) return false;
    // view_order may be absent, but if it is there it must be an integer, or the entry is refused.
    if (e.has("view_order") && !integral(e.get("view_order"))) return false;
    out.kind = Popup::APP;
    out.action = e.getString("package");
    out.url = e.getString("img_url");
    out.img = e.getString("img");
    out.text = e.getString("img_text");
    out.view_order = e.getInt("view_order");
    out.fix_date = e.getText("fix_date");
    return true;
}

}  // namespace

bool InitReply::parse(std::string_view text, bool withNotices, InitReply& out, std::string& why) {
    JsonValue r = JsonValue::parse(text);
    if (!r.valid()) {
        why = "the reply is not JSON: " + r.error();
        return false;
    }
    if (!r.isObject()) {
        why = "the reply is not a JSON object";
        return false;
    }
    const JsonValue status = r.getObject("status_info");
    const JsonValue youtube = r.getObject("youtube_info");
    const JsonValue more = r.getObject("more_info");
    // The chain stops at the first failure, so `why` names that one. The order matters too: each
    // parent is proved to be an object before its members are tested.
    bool ok = needInt(r, "time", "", why) &&
              need(r, "status_info", &JsonValue::isObject, "", why) &&
              need(status, "language", &JsonValue::isString, "status_info.", why) &&
              needInt(status, "version_code", "status_info.", why) &&
              needInt(status, "active", "status_info.", why) &&
              need(r, "youtube_info", &JsonValue::isObject, "", why) &&
              need(youtube, "link", &JsonValue::isString, "youtube_info.", why) &&
              need(youtube, "img", &JsonValue::isString, "youtube_info.", why) &&
              need(r, "more_info", &JsonValue::isObject, "", why) &&
              need(more, "package", &JsonValue::isString, "more_info.", why) &&
              need(more, "icon", &JsonValue::isString, "more_info.", why);
    // Without notices these four keys are not looked at, so a reply that lacks them is still
    // usable, and the lists stay empty.
    if (ok && withNotices) {
        ok = need(r, "event_info", &JsonValue::isArray, "", why) &&
             needInt(r, "popup_period", "", why) &&
             need(r, "popup_list", &JsonValue::isArray, "", why) &&
             needInt(r, "review_period", "", why);
    }
    if (!ok) return false;

    InitReply rep;
    rep.time = r.getInt64("time");
    // An unknown language does not reject the reply: every text but "korean" counts as English.
    rep.status.language_kind =
        status.getString("language") == "korean" ? Language::Korean : Language::English;
    rep.status.version_code = status.getInt("version_code");
    // Only -1 means Pause; 0, 1 and other integers all count as Active.
    rep.status.active_kind =
        status.getInt("active") == Active::Pause ? Active::Pause : Active::Active;
    rep.youtubeLink = youtube.getString("link");
    rep.youtubeImg = youtube.getString("img");
    rep.morePackage = more.getString("package");
    rep.moreIcon = more.getString("icon");

    if (withNotices) {
        rep.popup_period = r.getInt("popup_period");
        rep.review_period = r.getInt("review_period");
        const JsonValue events = r.getArray("event_info");
        cut(events.size(), "event_info");
        // The limit counts entries read, not entries kept: of 60 entries with 3 malformed among
        // the first 50, 47 are stored and the last 10 are never looked at.
        for (size_t i = 0; i < events.size() && i < kMaxEntries; ++i) {
            Event_Info e;
            if (readEvent(events.at(i), e)) {
                rep.events.push_back(std::move(e));
            } else {
                Log::warning("information server: event_info entry " + std::to_string(i) +
                             " is malformed and skipped");
            }
        }
        const JsonValue popups = r.getArray("popup_list");
        cut(popups.size(), "popup_list");
        for (size_t i = 0; i < popups.size() && i < kMaxEntries; ++i) {
            Popup_Info p;
            if (readPopup(popups.at(i), p)) {
                rep.popups.push_back(std::move(p));
            } else {
                Log::warning("information server: popup_list entry " + std::to_string(i) +
                             " is malformed and skipped");
            }
        }
    }
    out = std::move(rep);
    return true;
}

}  // namespace lw::app
