#pragma once
// The information server's records and their enumerations, as the menu and notices use them.
#include <cstdint>
#include <string>

namespace lw::app {

namespace Popup {
enum Kind : int32_t { NO = -1, Ads = 0, APP = 1, WEB = 2, CHANNEL = 3, VIDEO = 4 };
}
namespace MoreApps {
enum Kind : int32_t { NO = -1, COMPANY = 0, APP = 1 };
}
namespace Youtube {
enum Kind : int32_t { NO = -1, CHANNEL = 0, VIDEO = 1 };
}
namespace Active {
enum Kind : int32_t { Pause = -1, Active = 1 };
}
namespace Language {
enum Kind : int32_t { Korean = 1, English = 2, All = 3 };
}
namespace info {
/// The kinds of the log posts (`Log.Type`, `Log.Kind`); kept apart from the engine's Log.
struct Log {
    enum Type : int32_t { Show = 0, Click = 1 };
    enum Kind : int32_t { Home = 0, Youtube = 1, More = 2, Popup = 3 };
};
}  // namespace info

struct Status_Info {
    Language::Kind language_kind = Language::English;
    int32_t version_code = 0;
    std::string update_msg_kor, update_msg_eng;
    Active::Kind active_kind = Active::Active;
    std::string pause_msg_kor, pause_msg_eng;
};

struct Youtube_Info {
    std::string key;
    Youtube::Kind kind = Youtube::NO;
    std::string thumb_url;
};

struct More_Info {
    MoreApps::Kind kind = MoreApps::NO;
    std::string action;
    std::string icon;
};

struct Popup_Info {
    Popup::Kind kind = Popup::NO;
    std::string action;
    std::string url;
    std::string img;
    std::string text;
    int32_t view_order = 0;
    std::string fix_date;
};

struct Event_Info {
    std::string tbl_key;
    std::string event_name;
    int64_t interval = 0;
    std::string event_link;
    std::string img_url;
    std::string btn_text;
    std::string fix_date;
};

}  // namespace lw::app
