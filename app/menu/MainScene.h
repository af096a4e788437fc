#pragma once
// The home screen of the app's one game subject: its background and character, the start,
// settings and promotion buttons, the menu's dialogs, the loading indicator and the Back-key
// stack. The information client fills the promotion buttons and shows the notices through
// the InfoMenu calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/InfoClient.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class MyAlert;

class MainScene : public Component, public InfoMenu {
    LW_COMPONENT(MainScene, Component)
public:
    enum class BackKeyType : int32_t {
        NONE = 0,
        PAUSE = 2,
        UPDATE = 3,
        POPUP = 4,
        REVIEW = 5,
        FINISH_ALERT = 6,
        SETTING = 9,
        CHANGE_LANGUAGE = 11,
        EVENT = 13,
    };

    static constexpr const char* kBgm = "Sound/bgm/bgm_main";
    static constexpr const char* kStartSound = "Sound/btn_1";
    static constexpr const char* kCloseSound = "Sound/btn_2";
    static constexpr const char* kGameScene = "GameScene";
    static constexpr const char* kPopupTemplate = "default/Prefabs/Popup";
    static constexpr const char* kSettingTemplateKr = "default/Prefabs/Popup_Setting_kr";
    static constexpr const char* kSettingTemplateEn = "default/Prefabs/Popup_Setting_en";
    static constexpr const char* kStoreCaptionKr = "앱스토어 가기";
    static constexpr const char* kStoreCaptionEn = "Go to Store";
    static constexpr float kMovingBgSpeed = 270;
    static constexpr float kYoutubeShift = 130;
    static constexpr float kOpeningFadeSeconds = 1;
    static constexpr float kGameFadeSeconds = 0.5f;
    static constexpr float kLanguageFadeSeconds = 1;
    static constexpr float kLoadingDelaySeconds = 0.2f;
    static constexpr float kLoadingTurnSeconds = 1;
    static constexpr float kNoticeOpenScale = 0.7f;
    static constexpr float kNoticeOpenSeconds = 0.3f;
    static constexpr int kSettingLanguageGroup = 3;
    static constexpr int kSettingLanguageButton = 1;
    static constexpr const char* kQuitLogLine = "application quit";

    Handle<Camera> camera;
    Handle<GameObject> panel;
    Handle<GameObject> topPannel;
    Handle<GameObject> loadingPannel;
    static void fields(Fields<MainScene>& f) {
        f("camera", &MainScene::camera)("panel", &MainScene::panel)(
            "topPannel", &MainScene::topPannel)("loadingPannel", &MainScene::loadingPannel);
    }

    std::vector<BackKeyType> _backKeyTypeList;
    Handle<GameObject> _popupObj;
    bool _isBackKeyEnabled = false;
    bool _isTouchEnabled = false;
    Handle<GameObject> _curAlertObj;
    Handle<GameObject> _settingPopup;
    Handle<GameObject> _loading;
    /// The information and notice routines, with the server time and notice lists.
    InfoClient _info;

    /// The base address of the information server in use.
    static std::string REAL_SERVER();

    void awake() override;
    void lateUpdate() override;

    void set_loading(bool is_loding) override;
    void set_bg() override;
    void show_pause_msg() override;
    void show_update_msg() override;
    void enableInput() override;
    std::function<bool()> showEventPopup(const Event_Info& e,
                                         std::shared_ptr<Texture> picture) override;
    void showHouseNotice(const Popup_Info& info, std::shared_ptr<Texture> picture) override;
    void showReviewQuestion() override;
    void runAlongside(Routine r) override;
    void picturesArrived() override;

    /// Removes the last entry of the Back-key stack; nothing when it is empty.
    void removeBackKeyType();
    /// Fades to black and loads the game scene.
    void goGame();
    /// Acts on the top of the Back-key stack.
    void backKeyReturn();
    void show_finish_alert();
    /// Closes the house notice, following its link when `is_click`.
    void popup_call(bool is_click);
    /// Ends the application (after the frame).
    static void quitApp();

private:
    void onStart();
    void onSetting();
    void onChangeLanguage(int button);
    MyAlert* showAlert(BackKeyType type, const std::string& msg, const std::string& left,
                       const std::string& right);
    /// Scrolls "Bg/<subject>" and its copy "Bg/<subject>-1" for ever.
    void startMovingBg();
    /// Shows the promotion buttons whose pictures are stored; true when "More" shows.
    void showPromotions();
    GameObject* blindOver(GameObject* parent);
    GameObject* instantiateNotice(BackKeyType type);

    float _youtubeTemplateX = 0;
    bool _youtubeTemplateKnown = false;
};

}  // namespace lw::app
