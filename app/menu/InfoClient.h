#pragma once
// The information-server client of the main menu: the information routine, the notice rules
// and the notice routine, over a small interface that the menu scene implements.
//
//   class MainScene : public Component, public InfoMenu { InfoClient _info; ... };
//   startRoutine(_info.getInfo(*this));      // after the opening fade and after a language change
//   InfoServer::set_log(info::Log::Show, info::Log::Home, "");            // on creation
//   // set_bg(): buttons from _info.get_more_info_*() / get_youtube_info_*(), pictures from
//   // PictureFiles::exists(url) and PictureFiles::get_texture(url)
//   // event popup: showEventPopup returns [h = popup->handle()] { return !h.get(); }
//   // house notice: store button -> set_log(Click, Popup, action), _info.popup_call(true);
//   //               close button or back key -> _info.popup_call(false); then pop and destroy
//   // review answer -> _info.answerReview(button); then pop
//
// Everything runs on the main thread; the routines run on the menu's component and stop with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/info/InitReply.h"
#include "app/info/ServerInfo.h"
#include "engine/routine/Routine.h"

namespace lw {
class Texture;
}

namespace lw::app {

/// What the information and notice routines ask of the menu scene.
class InfoMenu {
public:
    virtual ~InfoMenu() = default;
    /// Shows or removes the loading indicator.
    virtual void set_loading(bool on) = 0;
    /// Lays the menu out (from InfoClient's getters) and removes the loading indicator.
    virtual void set_bg() = 0;
    virtual void show_pause_msg() = 0;
    virtual void show_update_msg() = 0;
    /// Enables the back key and touch.
    virtual void enableInput() = 0;
    /// Shows the event popup of `e` with `picture` (null when it did not arrive); the result
    /// holds once the popup has been closed. Its button calls InfoClient::open_event.
    virtual std::function<bool()> showEventPopup(const Event_Info& e,
                                                 std::shared_ptr<Texture> picture) = 0;
    /// Shows the house notice `info` with its stored picture; its buttons call
    /// InfoClient::popup_call (after set_log(Click, Popup, action) for the store button).
    virtual void showHouseNotice(const Popup_Info& info, std::shared_ptr<Texture> picture) = 0;
    /// Shows the review question; its answer calls InfoClient::answerReview.
    virtual void showReviewQuestion() = 0;
    /// Runs `r` beside the information routine, for as long as the menu lives.
    virtual void runAlongside(Routine r) = 0;
    /// Promotion pictures were stored after the menu was laid out: show them.
    virtual void picturesArrived() = 0;
};

class InfoClient {
public:
    static constexpr const char* YOUTUBE_INFO_KIND = "youtube_info_kind";
    static constexpr const char* YOUTUBE_INFO_URL = "youtube_info_url";
    static constexpr const char* YOUTUBE_INFO_KEY = "youtube_info_key";
    static constexpr const char* MORE_INFO_KIND = "more_info_kind";
    static constexpr const char* MORE_INFO_ICON = "more_info_icon";
    static constexpr const char* MORE_INFO_ACTION = "more_info_action";
    static constexpr const char* POPUP_TIME_KEY = "PopupTime";
    static constexpr const char* POPUP_RESET_TIME_KEY = "popup_reset_time_info";
    static constexpr const char* BRISKO_POPUP_SHOW_IDX_KEY = "popup_prev_idx";
    static constexpr const char* AFFILIATE_RESET_TIME_KEY = "affilate_reset_time_key_";
    static constexpr const char* AFFILIATE_LAST_SHOW_TIME = "affilate_last_show_time_";
    static constexpr const char* REVIEW_TIME_KEY = "review_time";
    static constexpr int32_t kSecondsPerHour = 3600;
    /// How long the layout waits for missing pictures, and at least how long an event popup
    /// waits for its own (unscaled seconds): with the 1 s opening fade the menu is usable
    /// within 3 s whatever the picture host does.
    static constexpr double kPictureWaitSeconds = 1.0;
    static constexpr double kEventPictureWaitSeconds = 0.5;
    /// The caption of the house notice's store button.
    static constexpr std::string_view kStoreButtonKo = "앱스토어 가기";
    static constexpr std::string_view kStoreButtonEn = "Go to Store";
    static constexpr std::string_view storeButtonText(int is_korean) {
        return is_korean == 1 ? kStoreButtonKo : kStoreButtonEn;
    }

    /// True from process start until the first notice routine ends.
    static bool _isFirst;
    /// The current Unix time in milliseconds (replaceable for tests).
    static std::function<int64_t()> nowMillis;

    int32_t _server_time = 0;
    bool _is_network = false;
    std::vector<Popup_Info> _popupInfoList;
    /// Event notices due for display; empty when there are none.
    std::vector<Event_Info> _eventInfoList;
    bool _hasEventInfoList = false;
    /// Until when (unscaled seconds) the pictures of this reply are waited for.
    double _pictureDeadline = 0;

    /// The information routine: asks the server, fills Util and the stored settings, then lays
    /// the menu out and runs the notice routine or enables input.
    Routine getInfo(InfoMenu& menu);
    /// The notice routine: due event notices, then a house notice or the review question.
    Routine show_popup(InfoMenu& menu);

    /// Downloads still under way when the menu was laid out.
    struct LatePictures {
        bool finished = false;
        bool laidOut = false;
    };
    /// Downloads `urls`, then tells the menu when it was laid out without them.
    static Routine downloadAlongside(std::vector<std::string> urls,
                                     std::shared_ptr<LatePictures> late, InfoMenu& menu);

    /// Applies a parsed reply as the information routine does (steps after the request);
    /// returns false when the menu must not be laid out (maintenance or update).
    bool applyReply(const InitReply& reply, InfoMenu& menu);

    /// Closes the house notice: stores "PopupTime" and, when `is_click`, follows its link.
    /// The menu then pops its back-key stack and destroys the popup.
    void popup_call(bool is_click);
    /// The event popup's button: logs the click and opens its link in the browser.
    void open_event(const Event_Info& e);
    /// The review question's answer (0 = left, 1 = right): stores "review_time"; 0 also opens
    /// the app's store page. The menu then pops its back-key stack.
    void answerReview(int button);

    void CheckPopUpResetTime();
    Popup_Info GetProperPopupInfo();
    /// The event notices of `events` that are due now, updating their stored campaign marks.
    static std::vector<Event_Info> dueEvents(const std::vector<Event_Info>& events, int64_t now);
    /// True when the house notice may show now (period passed, picture stored).
    bool houseNoticeDue() const;
    /// True when the review question may be asked now.
    bool reviewDue() const;

    int get_more_info_kind() const;
    std::string get_more_info_icon() const;
    std::string get_more_info_action() const;
    int get_youtube_info_kind() const;
    std::string get_youtube_info_url() const;
    std::string get_youtube_info_key() const;
};

}  // namespace lw::app
