/*
 * Asks the information server for the menu's settings, keeps a stored copy of the promotion data
 * and decides which notices the player sees. getInfo posts the request, hands the parsed reply to
 * applyReply, gives missing pictures a short wait, has the menu laid out and then either runs
 * show_popup or enables input. Notice choices are made on the first run of the process and rest on
 * marks and times kept in Prefs. The getters return the values in Util after a good reply and the
 * stored copies otherwise, so a menu without a connection can still show its promotions.
 */
#include "app/menu/InfoClient.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <optional>

#include "app/core/Util.h"
#include "app/info/InfoServer.h"
#include "app/info/PictureFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"

namespace lw::app {

// Static, so it outlives the menu scene: a menu entered again in the same process neither picks
// notices anew nor asks for a review once this is false.
bool InfoClient::_isFirst = true;

std::function<int64_t()> InfoClient::nowMillis = [] {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
};

namespace {
constexpr int64_t kMillisPerSecond = 1000;
// Read back for a mark that was never stored, so a first campaign counts as changed unless its own
// mark is this same text.
constexpr const char* kNoMark = "-1";
// Stored show times outside these Unix milliseconds (1970 to 2200) were not written by us.
constexpr int64_t kLatestSensibleMillis = int64_t{7258118400} * kMillisPerSecond;

// a - b, held at the ends of int64 instead of overflowing: the values come from outside.
int64_t saturatingSub(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    // Subtraction overflows only when the signs differ, so the sign of b tells the direction. With
    // a = 5 and b = the smallest int64, the true result is too large and the maximum is returned.
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Accepts a number only when it fills the whole text: "12x" stops at the x and is refused, as are
// empty text and values beyond int64.
std::optional<int64_t> parseInt64(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}
}  // namespace

Routine InfoClient::downloadAlongside(std::vector<std::string> urls,
                                      std::shared_ptr<LatePictures> late, InfoMenu& menu) {
    // The list is moved into the download on the next line, so a copy is kept for checking
    // afterwards which pictures were stored.
    const std::vector<std::string> wanted = urls;
    co_await PictureFiles::download(std::move(urls));
    // Set before laidOut is tested. If the layout has not happened yet, getInfo's wait sees this
    // flag and the coming layout shows the pictures; otherwise the menu is told, provided at least
    // one picture was stored.
    late->finished = true;
    if (late->laidOut && std::any_of(wanted.begin(), wanted.end(), PictureFiles::exists))
        menu.picturesArrived();
}

Routine InfoClient::getInfo(InfoMenu& menu) {
    menu.set_loading(true);
    // Until a reply has been parsed, the getters fall back to the stored values; a failed request
    // or an unreadable reply leaves it that way for the layout.
    _is_network = false;
    Util* util = Util::getInstance();
    auto req = Http::current().postForm(InfoServer::url(InfoServer::kInitPath),
                                        InfoServer::initForm(util->is_korean),
                                        InfoServer::requestLimits());
    co_await req;

    InitReply reply;
    std::string why;
    if (!req->succeeded()) {
        Log::debug("information server: " + req->error());
    } else if (!InitReply::parse(req->text(), _isFirst, reply, why)) {
        Log::warning("information server: " + why);
    } else {
        _is_network = true;
        const bool withNotices = _isFirst;
        // On a pause or a required update, the routine ends here: no layout, no notices and no
        // enabled input, just the alert that applyReply had the menu show.
        if (!applyReply(reply, menu)) co_return;
        // Pictures are fetched before the layout so that their buttons show at once.
        std::vector<std::string> missing;
        for (const std::string& url : {util->youtube_info.thumb_url, util->more_info.icon}) {
            if (!url.empty() && !PictureFiles::usable(url)) missing.push_back(url);
        }
        if (withNotices && util->popup_info.kind != Popup::NO) {
            // The same url + img text is the lookup key in houseNoticeDue and show_popup, so the
            // three must be joined alike.
            std::string picture = util->popup_info.url + util->popup_info.img;
            if (!PictureFiles::usable(picture)) missing.push_back(std::move(picture));
        }
        _pictureDeadline = Time::unscaledTime() + kPictureWaitSeconds;
        if (!missing.empty()) {
            // Pictures get a moment before the layout; a slow host must not hold the menu.
            auto late = std::make_shared<LatePictures>();
            // The download is not cancelled at the deadline. The shared LatePictures lets either
            // routine finish first.
            menu.runAlongside(downloadAlongside(std::move(missing), late, menu));
            const double until = _pictureDeadline;
            std::function<bool()> ready = [late, until] {
                return late->finished || Time::unscaledTime() >= until;
            };
            co_await waitUntil(ready);
            // Set before set_bg, with no suspension in between, so a download ending later knows
            // it has to call picturesArrived.
            late->laidOut = true;
        }
    }

    menu.set_bg();
    // Without a house notice, or with a period of -1, the whole notice routine is skipped, event
    // notices and the review question included. _isFirst then stays true, and the next getInfo
    // chooses notices again.
    if (_is_network && util->popup_info.kind != Popup::NO && util->popup_period != -1) {
        co_await show_popup(menu);
    } else {
        menu.enableInput();
    }
}

bool InfoClient::applyReply(const InitReply& reply, InfoMenu& menu) {
    Util* util = Util::getInstance();
    Prefs& prefs = Prefs::get();
    // Milliseconds become seconds, held within int32 for storage by setInt: 1,700,000,000,000
    // gives 1,700,000,000, while anything above 2,147,483,647 seconds stays at that limit.
    _server_time = static_cast<int32_t>(std::clamp<int64_t>(reply.time / kMillisPerSecond,
                                                            std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
    util->status_info.language_kind = reply.status.language_kind;
    util->status_info.version_code = reply.status.version_code;
    util->status_info.active_kind = reply.status.active_kind;

    // Tested before the version, so a paused service shows the pause message even to an app that
    // also needs an update. Both exits leave the promotion settings and notice marks untouched.
    if (util->status_info.active_kind == Active::Pause) {
        menu.show_pause_msg();
        return false;
    }
    if (util->get_version_code() < reply.status.version_code) {
        menu.show_update_msg();
        return false;
    }

    util->youtube_info.key = reply.youtubeLink;
    util->youtube_info.kind = Youtube::CHANNEL;
    util->youtube_info.thumb_url = reply.youtubeImg;
    prefs.setInt(YOUTUBE_INFO_KIND, util->youtube_info.kind);
    // The stored "url" is the thumbnail's address; the link itself goes under the key entry.
    // get_youtube_info_url and get_youtube_info_key rely on this split.
    prefs.setString(YOUTUBE_INFO_URL, util->youtube_info.thumb_url);
    prefs.setString(YOUTUBE_INFO_KEY, util->youtube_info.key);
    prefs.save();

    util->more_info.kind = MoreApps::APP;
    util->more_info.action = reply.morePackage;
    util->more_info.icon = reply.moreIcon;
    prefs.setInt(MORE_INFO_KIND, util->more_info.kind);
    prefs.setString(MORE_INFO_ICON, util->more_info.icon);
    prefs.setString(MORE_INFO_ACTION, util->more_info.action);
    prefs.save();

    if (_isFirst) {
        _eventInfoList = dueEvents(reply.events, nowMillis());
        _hasEventInfoList = true;

        util->popup_period = reply.popup_period;
        const std::string own = SystemInfo::packageId();
        _popupInfoList.clear();
        for (const Popup_Info& p : reply.popups) {
            // Notices without a target and those that advertise this very app are dropped before
            // the rotation counts them.
            if (!p.action.empty() && p.action != own) _popupInfoList.push_back(p);
        }
        // Must precede GetProperPopupInfo: it reads the front notice in the server's order, before
        // the sort, and may clear the rotation index that the choice starts from.
        CheckPopUpResetTime();
        util->popup_info = GetProperPopupInfo();
        util->review_period = reply.review_period;
        // The campaign marks and the rotation step must survive a process that is killed
        // before anything else saves.
        prefs.save();
    }
    return true;
}

std::vector<Event_Info> InfoClient::dueEvents(const std::vector<Event_Info>& events, int64_t now) {
    Prefs& prefs = Prefs::get();
    std::vector<Event_Info> due;
    for (const Event_Info& e : events) {
        const std::string resetKey = AFFILIATE_RESET_TIME_KEY + e.tbl_key;
        const std::string lastKey = AFFILIATE_LAST_SHOW_TIME + e.tbl_key;
        // A changed campaign mark makes the event due at once, whatever its interval, and forgets
        // the time of the earlier campaign.
        if (e.fix_date != prefs.getString(resetKey, kNoMark)) {
            prefs.remove(lastKey);
            prefs.setString(resetKey, e.fix_date);
            due.push_back(e);
            continue;
        }
        std::optional<int64_t> stored = parseInt64(prefs.getString(lastKey));
        if (stored && (*stored < 0 || *stored > kLatestSensibleMillis)) {
            // Out of any sensible range: as if never shown.
            due.push_back(e);
            continue;
        }
        // Both times are in milliseconds, and so is the interval. With now = 1,000,000, a stored
        // 400,000 and an interval of 500,000, the difference of 600,000 makes the event due. A
        // time that cannot be parsed counts as now, giving 0, which is not due for an interval of
        // zero or more.
        if (saturatingSub(now, stored.value_or(now)) > e.interval) due.push_back(e);
    }
    return due;
}

void InfoClient::CheckPopUpResetTime() {
    if (_popupInfoList.empty()) return;
    Prefs& prefs = Prefs::get();
    // The first notice's mark stands for the whole list; a change in a later entry alone resets
    // nothing.
    const std::string& mark = _popupInfoList.front().fix_date;
    if (mark != prefs.getString(POPUP_RESET_TIME_KEY, kNoMark)) {
        // With the time gone, houseNoticeDue reads 0, so the period counts as passed for any
        // ordinary server time. A stored -1 is lifted as well.
        prefs.remove(POPUP_TIME_KEY);
        prefs.remove(BRISKO_POPUP_SHOW_IDX_KEY);
        prefs.setString(POPUP_RESET_TIME_KEY, mark);
    }
}

Popup_Info InfoClient::GetProperPopupInfo() {
    if (_popupInfoList.empty()) return {};
    // Stable, so notices with equal view_order keep the server's order and the stored index keeps
    // its meaning between runs.
    std::stable_sort(
        _popupInfoList.begin(), _popupInfoList.end(),
        [](const Popup_Info& a, const Popup_Info& b) { return a.view_order < b.view_order; });
    Prefs& prefs = Prefs::get();
    int i = prefs.getInt(BRISKO_POPUP_SHOW_IDX_KEY, 0);
    // Wraps the rotation and repairs a bad index. With three notices the stored value runs 1, 2,
    // 3; the 3 is out of range and starts again at 0, as happens when the list has become shorter.
    if (i < 0 || static_cast<size_t>(i) >= _popupInfoList.size()) i = 0;
    // The step is taken when the notice is chosen, not when it is shown, so a notice that turns
    // out not to be due still uses up its turn.
    prefs.setInt(BRISKO_POPUP_SHOW_IDX_KEY, i + 1);
    return _popupInfoList[static_cast<size_t>(i)];
}

bool InfoClient::houseNoticeDue() const {
    const Util* util = Util::getInstance();
    int t = Prefs::get().getInt(POPUP_TIME_KEY, 0);
    // A stored -1 silences the house notice until CheckPopUpResetTime removes the entry for a new
    // mark.
    if (t == -1) return false;
    // The period is in hours and is widened before multiplying so that a large one cannot
    // overflow: 24 gives 86,400 seconds.
    if (int64_t{_server_time} - t < int64_t{util->popup_period} * kSecondsPerHour) return false;
    return PictureFiles::exists(util->popup_info.url + util->popup_info.img);
}

bool InfoClient::reviewDue() const {
    if (!_isFirst) return false;
    const Util* util = Util::getInstance();
    int r = Prefs::get().getInt(REVIEW_TIME_KEY, -1);
    // -1 means never answered and is due at once; otherwise the period in hours must have passed
    // since the last answer.
    return r == -1 || int64_t{_server_time} - r >= int64_t{util->review_period} * kSecondsPerHour;
}

Routine InfoClient::show_popup(InfoMenu& menu) {
    bool is_review = true;
    Util* util = Util::getInstance();
    if (_hasEventInfoList) {
        // A copy, since the loop suspends at its waits and must not depend on the member list
        // staying unchanged.
        const std::vector<Event_Info> events = _eventInfoList;
        for (const Event_Info& e : events) {
            is_review = false;
            // Shared with the download's callback, which may outlive this routine.
            auto picture = std::make_shared<std::pair<bool, std::shared_ptr<Texture>>>();
            util->DownloadTexture(e.img_url, [picture](std::shared_ptr<Texture> t) {
                picture->first = true;
                picture->second = std::move(t);
            });
            // Recorded before the picture wait and the popup, so a process killed meanwhile still
            // counts the event as shown.
            Prefs::get().setString(AFFILIATE_LAST_SHOW_TIME + e.tbl_key,
                                   std::to_string(nowMillis()));
            Prefs::get().save();
            // Named: GCC 12 breaks a capturing lambda temporary inside a co_await operand.
            const double until =
                std::max(_pictureDeadline, Time::unscaledTime() + kEventPictureWaitSeconds);
            std::function<bool()> arrived = [picture, until] {
                return picture->first || Time::unscaledTime() >= until;
            };
            co_await waitUntil(arrived);
            InfoServer::set_event_log(e.event_name, "show");
            std::function<bool()> closed = menu.showEventPopup(e, picture->second);
            // Events appear one after another; an empty function from the menu means there is
            // nothing to wait for.
            if (closed) co_await waitUntil(closed);
        }
        _eventInfoList.clear();
        _hasEventInfoList = false;
    }

    if (houseNoticeDue()) {
        is_review = false;
        const Popup_Info info = util->popup_info;
        InfoServer::set_log(info::Log::Show, info::Log::Popup, info.action);
        // Not waited for: the routine ends while the notice is open, and closing it goes through
        // popup_call.
        menu.showHouseNotice(info, PictureFiles::get_texture(info.url + info.img));
    }

    // Reached with true when neither an event nor a house notice came up. In the other cases
    // enabling input is left to the popup handlers of the menu.
    if (is_review) {
        if (reviewDue()) menu.showReviewQuestion();
        menu.enableInput();
    }
    // Cleared at the very end, so a routine stopped halfway leaves the notices for the next menu.
    _isFirst = false;
}

void InfoClient::popup_call(bool is_click) {
    Util* util = Util::getInstance();
    // Stored for a click and a plain close alike, so the period restarts either way.
    Prefs::get().setInt(POPUP_TIME_KEY, _server_time);
    Prefs::get().save();
    if (!is_click) return;
    const std::string& action = util->popup_info.action;
    switch (util->popup_info.kind) {
        case Popup::APP:
            util->move_store(action);
            break;
        case Popup::CHANNEL:
            util->move_youtube_channel(action);
            break;
        case Popup::VIDEO:
            util->move_youtube_video(action);
            break;
        case Popup::WEB:
            util->move_web(action);
            break;
        default:
            break;
    }
}

void InfoClient::open_event(const Event_Info& e) {
    InfoServer::set_event_log(e.event_name, "click");
    UrlOpener::open(e.event_link);
}

void InfoClient::answerReview(int button) {
    // Either answer restarts the review period; only the left button goes on to the store.
    Prefs::get().setInt(REVIEW_TIME_KEY, _server_time);
    Prefs::get().save();
    if (button == 0) Util::getInstance()->move_review();
}

// This and the getters below follow one rule: values from Util after a good reply, stored ones
// otherwise. A kind that was never stored reads as NO, which keeps the button hidden.
int InfoClient::get_more_info_kind() const {
    if (_is_network) return Util::getInstance()->more_info.kind;
    return Prefs::get().getInt(MORE_INFO_KIND, MoreApps::NO);
}

std::string InfoClient::get_more_info_icon() const {
    if (_is_network) return Util::getInstance()->more_info.icon;
    return Prefs::get().getString(MORE_INFO_ICON);
}

std::string InfoClient::get_more_info_action() const {
    if (_is_network) return Util::getInstance()->more_info.action;
    return Prefs::get().getString(MORE_INFO_ACTION);
}

int InfoClient::get_youtube_info_kind() const {
    if (_is_network) return Util::getInstance()->youtube_info.kind;
    return Prefs::get().getInt(YOUTUBE_INFO_KIND, Youtube::NO);
}

std::string InfoClient::get_youtube_info_url() const {
    if (_is_network) return Util::getInstance()->youtube_info.thumb_url;
    return Prefs::get().getString(YOUTUBE_INFO_URL);
}

std::string InfoClient::get_youtube_info_key() const {
    if (_is_network) return Util::getInstance()->youtube_info.key;
    return Prefs::get().getString(YOUTUBE_INFO_KEY);
}

}  // namespace lw::app
