/*
 * Runs the main menu: the opening fade, the buttons and promotions, the settings and alert
 * dialogs, the notices and the back key. awake starts InfoClient's getInfo after the fade, and
 * that routine calls back through the InfoMenu methods to lay the menu out, show notices and
 * enable input. Two flags gate touch and the back key, while a stack of BackKeyType records which
 * dialog is on top. Whatever opens a dialog pushes its type and whatever closes it pops once, so
 * the two have to stay paired. Callbacks that run later reach scene objects through handles, which
 * give null once the object is gone.
 */
#include "app/menu/MainScene.h"

#include <algorithm>
#include <string>

#include "app/audio/SoundManager.h"
#include "app/core/GameLines.h"
#include "app/core/PlayerPrefsName.h"
#include "app/core/UiBlind.h"
#include "app/core/Util.h"
#include "app/info/InfoServer.h"
#include "app/info/PictureFiles.h"
#include "app/menu/ImagePopup.h"
#include "app/menu/MyAlert.h"
#include "app/menu/MyString.h"
#include "app/widgets/MyButton.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(MainScene);

namespace {

// A destroyed parent and a child that is not found both give null, so callers need a single test.
GameObject* child(Handle<GameObject>& parent, const char* name) {
    GameObject* p = parent.get();
    return p ? p->find(name) : nullptr;
}

void setText(GameObject* root, const char* path, const std::string& text) {
    GameObject* o = root ? root->find(path) : nullptr;
    if (auto* t = o ? o->getComponent<Text>() : nullptr) t->setText(text);
}

/// Replaces the button's listeners by `fn`; false when the object has no button.
bool rewire(GameObject* o, std::function<void()> fn) {
    auto* b = o ? o->getComponent<Button>() : nullptr;
    if (!b) return false;
    // The layout can run again after a language change or a late picture; without the clearing,
    // one tap would run the action several times.
    b->onClick.clear();
    b->onClick.add(std::move(fn));
    return true;
}

// With nativeSize the picture takes its own dimensions, limited to the place the template gives
// it; otherwise the object's size stays as it is. A null texture still clears the sprite.
void showTexture(GameObject* o, std::shared_ptr<Texture> texture, bool nativeSize) {
    auto* image = o ? o->getComponent<Image>() : nullptr;
    if (!image) return;
    image->sprite = nullptr;
    image->texture = std::move(texture);
    if (!nativeSize || !image->texture) return;
    auto* rt = o->getComponent<RectTransform>();
    // Read before setNativeSize, which overwrites the size that serves as the limit here.
    const Vec2 box = rt ? rt->size() : Vec2{0, 0};
    image->setNativeSize();
    // A picture larger than its place would cover the popup's buttons: it shrinks to fit.
    if (!rt || box.x <= 0 || box.y <= 0) return;
    const Vec2 size = rt->size();
    // One factor for both sides keeps the proportions, and the 1 prevents enlarging. A 1200 x 600
    // picture in a 600 x 400 box gives min(1, 0.5, 0.67) = 0.5 and becomes 600 x 300.
    const float fit = std::min({1.0f, box.x / size.x, box.y / size.y});
    if (fit < 1) rt->setSize(size * fit);
}

// Played by the close handlers, whose buttons have their own click sound set to NONE so that two
// sounds do not overlap.
void playClose() {
    SoundManager::getInstance()->playEffect(MainScene::kCloseSound, 0, false, 1, 0);
}

}  // namespace

std::string MainScene::REAL_SERVER() {
    return InfoServer::baseUrl();
}

void MainScene::awake() {
    Util* util = Util::getInstance();
    util->camera = camera;
    util->mainScene = Handle<Component>(this);
    // Input stays off through the fade and the server request; enableInput or the notice handlers
    // turn it on.
    _isBackKeyEnabled = false;
    _isTouchEnabled = false;
    // NONE is the bottom entry and stands for the bare menu: with it on top, the back key opens
    // the quit dialog.
    _backKeyTypeList = {BackKeyType::NONE};

    SoundManager::getInstance()->playBackground(kBgm);
    util->gameName = Util::gameNameOf(util->gameSubject);

    const std::string subject = std::to_string(util->gameSubject);
    if (GameObject* bg = child(panel, "Bg")) {
        // Children are named after the game's number, so subject 3 activates the child "3".
        if (GameObject* mine = bg->find(subject)) mine->setActive(true);
    }
    const GameLine* line = GameLines::bySubject(util->gameSubject);
    if (line && line->movingMenuBg) startMovingBg();
    if (line && line->menuCharacter) {
        if (GameObject* spine = child(panel, "Spine")) {
            if (GameObject* mine = spine->find(subject)) mine->setActive(true);
        }
    }
    if (GameObject* yt = child(panel, "Youtube")) {
        if (auto* rt = yt->getComponent<RectTransform>()) {
            // The template's place is remembered before showPromotions can move the button; each
            // later placement starts from it, so shifts do not add up.
            _youtubeTemplateX = rt->anchoredPosition().x;
            _youtubeTemplateKnown = true;
        }
    }

    InfoServer::set_log(info::Log::Show, info::Log::Home, "");

    GameObject* blind = child(topPannel, "blind");
    auto* image = blind ? blind->getComponent<Image>() : nullptr;
    // A handle rather than the pointer, because the callback runs after the fade, when the object
    // may no longer exist.
    Handle<GameObject> blindHandle(blind);
    auto afterFade = [this, blindHandle] {
        startRoutine(_info.getInfo(*this));
        if (GameObject* b = blindHandle.get()) GameObject::destroy(b);
    };
    if (!image) {
        // Without an image to fade, the same time passes before the information routine starts.
        tween::delayedCall(kOpeningFadeSeconds, afterFade)->setTarget(gameObject());
        return;
    }
    blind->setActive(true);
    tween::fade(image, 0, kOpeningFadeSeconds)->onComplete(afterFade);
}

// Scrolls two copies of the background side by side without end. Nothing moves unless both copies
// exist and the first has a width.
void MainScene::startMovingBg() {
    const std::string subject = std::to_string(Util::getInstance()->gameSubject);
    GameObject* bg = child(panel, "Bg");
    GameObject* bg1 = bg ? bg->find(subject) : nullptr;
    GameObject* bg2 = bg ? bg->find(subject + "-1") : nullptr;
    auto* rt = bg1 ? bg1->getComponent<RectTransform>() : nullptr;
    if (!bg2 || !rt) return;
    bg2->setActive(true);
    const float w = rt->size().x;
    if (w <= 0) return;
    // The duration follows from the width, so the speed is the same for backgrounds of any size:
    // at 50 units a second, a width of 1000 takes 20 seconds.
    const float d = w / kMovingBgSpeed;
    Handle<GameObject> h1(bg1), h2(bg2);
    // Each round moves both copies right by one width and then sets them back. With w = 1000 the
    // first goes from -500 to 500 and the second from 500 to 1500; at the jump the first again
    // covers the left place and the second the one the first has just left, which hides the seam
    // if the pictures match. The opening round starts from wherever the template put them.
    tween::sequence()
        ->appendCallback([h1, h2, w, d] {
            if (GameObject* a = h1.get()) tween::moveLocalX(a, 0.5f * w, d);
            if (GameObject* b = h2.get()) tween::moveLocalX(b, 1.5f * w, d);
        })
        ->appendInterval(d)
        ->appendCallback([h1, h2, w] {
            auto placeX = [](GameObject* o, float x) {
                Vec3 p = o->transform().localPosition();
                o->transform().setLocalPosition({x, p.y, p.z});
            };
            if (GameObject* a = h1.get()) placeX(a, -0.5f * w);
            if (GameObject* b = h2.get()) placeX(b, 0.5f * w);
        })
        ->setLoops(-1)
        ->setTarget(gameObject());
}

void MainScene::set_loading(bool is_loding) {
    if (!is_loding) {
        if (GameObject* l = _loading.get()) GameObject::destroy(l);
        _loading.reset();
        return;
    }
    // A second request while the indicator exists, visible or still hidden, changes nothing.
    if (_loading.get()) return;
    Util* util = Util::getInstance();
    if (!util->loadingTemplate || !loadingPannel.get()) return;
    GameObject* l = util->loadingTemplate->instantiate(loadingPannel.get());
    if (!l) return;
    l->transform().setLocalScale({1, 1, 1});
    l->transform().setLocalPosition({0, 0, 0});
    // A pressed scale of 1 keeps the indicator from changing size when touched.
    if (auto* b = l->getComponent<MyButton>()) b->setPressedScale(1);
    l->setActive(false);
    // Stored while the object is still hidden, so lateUpdate ignores the back key from the start
    // of the wait and not just once the wheel shows.
    _loading = Handle<GameObject>(l);
    if (GameObject* wheel = l->find("Wheel")) {
        // A turn of -360 ends in the orientation it began with; Beyond360 makes it run the full
        // way round instead of treating the two as equal.
        tween::rotateLocal(wheel, {0, 0, -360}, kLoadingTurnSeconds, RotateMode::Beyond360)
            ->setLoops(-1);
    }
    Handle<GameObject> h(l);
    // Short waits show nothing.
    tween::delayedCall(kLoadingDelaySeconds, [h] {
        if (GameObject* o = h.get()) o->setActive(true);
    })->setTarget(gameObject());
}

void MainScene::set_bg() {
    if (GameObject* start = child(panel, "start_btn")) {
        // The active start button also serves picturesArrived as the sign that the menu is laid
        // out.
        start->setActive(true);
        // Wired before input is enabled; onStart checks the touch flag itself, so an early tap
        // does nothing.
        rewire(start, [this] { onStart(); });
        // What the start button opens is read while the child looks at the menu.
        Util::getInstance()->prefetchGame();
    }

    showPromotions();

    if (GameObject* setting = child(panel, "setting")) {
        setting->setActive(true);
        rewire(setting, [this] { onSetting(); });
    }
    set_loading(false);
}

void MainScene::runAlongside(Routine r) {
    startRoutine(std::move(r));
}

void MainScene::picturesArrived() {
    // Not while the menu is being laid out anew (a change of language).
    GameObject* start = child(panel, "start_btn");
    // onChangeLanguage hides the start button and set_bg shows it again. In between, nothing needs
    // doing here, because set_bg calls showPromotions itself.
    if (start && start->activeSelf()) showPromotions();
}

// Runs from set_bg and again when late pictures arrive, so it must be repeatable: listeners are
// replaced and positions are computed from the template's.
void MainScene::showPromotions() {
    bool moreShown = false;
    GameObject* more = child(panel, "More");
    // The stored kind counts when the server did not answer, so stored pictures still show.
    if (more && _info.get_more_info_kind() != MoreApps::NO) {
        const std::string icon = _info.get_more_info_icon();
        const std::string action = _info.get_more_info_action();
        const int kind = _info.get_more_info_kind();
        // A stored picture that does not decode hides its button (and is fetched anew).
        if (auto picture = PictureFiles::get_texture(icon)) {
            more->setActive(true);
            moreShown = true;
            GameObject* iconObj = more->find("icon");
            showTexture(iconObj, picture, false);
            rewire(iconObj, [this, kind, action] {
                // The flag is read at the tap, not at wiring, so the button is dead while a dialog
                // or transition has touch turned off.
                if (!_isTouchEnabled || kind < 0) return;
                Util::getInstance()->move_app(action);
                InfoServer::set_log(info::Log::Click, info::Log::More, action);
            });
        }
    }

    if (GameObject* yt = child(panel, "Youtube")) {
        const int k = _info.get_youtube_info_kind();
        const std::string url = _info.get_youtube_info_url();
        // The picture decides whether the button shows: with kind NO or no usable texture, the
        // block below leaves it as it is.
        std::shared_ptr<Texture> picture =
            k != Youtube::NO ? PictureFiles::get_texture(url) : nullptr;
        if (picture) {
            yt->setActive(true);
            if (auto* rt = yt->getComponent<RectTransform>(); rt && _youtubeTemplateKnown) {
                // Shifted only when the other promotion is missing. With a template x of 200 and a
                // shift of 100, it stands at 200 beside that button and at 300 alone.
                const float x = _youtubeTemplateX + (moreShown ? 0 : kYoutubeShift);
                rt->setAnchoredPosition({x, rt->anchoredPosition().y});
            }
            GameObject* thumb = yt->find("thumb");
            showTexture(thumb, picture, false);
            if (GameObject* play = yt->find("play"); play && k == Youtube::VIDEO)
                play->setActive(true);
            rewire(thumb, [this, k] {
                if (!_isTouchEnabled) return;
                // Read at the tap, while the kind was fixed when the button was wired.
                const std::string key = _info.get_youtube_info_key();
                if (k == Youtube::CHANNEL) Util::getInstance()->move_youtube_channel(key);
                if (k == Youtube::VIDEO) Util::getInstance()->move_youtube_video(key);
                InfoServer::set_log(info::Log::Click, info::Log::Youtube, key);
            });
        }
    }
}

void MainScene::onStart() {
    if (!_isTouchEnabled) return;
    // Both flags drop before anything else happens, so a second tap or the back key cannot
    // interfere while the game is being prepared.
    _isTouchEnabled = false;
    _isBackKeyEnabled = false;
    SoundManager::getInstance()->playEffect(kStartSound, 0, false, 1, 0);
    if (GameObject* start = child(panel, "start_btn")) {
        if (auto* b = start->getComponent<MyButton>()) b->setEnabled(false);
    }
    Util* util = Util::getInstance();
    // Registered before makeGameObj so that it is in place whenever the preparation ends.
    util->setFinishMakeGameEvent([this] { goGame(); });
    util->makeGameObj();
}

GameObject* MainScene::blindOver(GameObject* parent) {
    return createUiBlind(parent, 0)->gameObject();
}

void MainScene::goGame() {
    SoundManager::getInstance()->reduceBackGround();
    GameObject* blind = blindOver(panel.get());
    // The scene changes only after the blind has fully covered the menu. The callback captures
    // nothing and so does not depend on this scene.
    tween::fade(blind->getComponent<Image>(), 1, kGameFadeSeconds)->onComplete([] {
        Engine::current().scenes().loadSceneAsync(kGameScene);
    });
}

void MainScene::onSetting() {
    if (!_isTouchEnabled) return;
    Util* util = Util::getInstance();
    auto t = Template::load(util->is_korean == 1 ? kSettingTemplateKr : kSettingTemplateEn);
    GameObject* popup = t && topPannel.get() ? t->instantiate(topPannel.get()) : nullptr;
    if (!popup) return;
    // Pushed only once the popup exists, since a failed load must leave the stack as it was. The
    // close button, the back key and a language change each remove this entry.
    _backKeyTypeList.push_back(BackKeyType::SETTING);
    popup->transform().setLocalScale({1, 1, 1});
    _settingPopup = Handle<GameObject>(popup);

    if (GameObject* close = popup->find("closeBtn")) {
        if (auto* b = close->getComponent<MyButton>()) {
            b->setEnabled(true);
            // Silenced because the handler below plays the close sound itself.
            b->clickSound = ClickSound::NONE;
        }
        Handle<GameObject> h(popup);
        rewire(close, [this, h] {
            playClose();
            removeBackKeyType();
            if (GameObject* p = h.get()) GameObject::destroy(p);
        });
    }
    GameObject* group = popup->child(kSettingLanguageGroup);
    GameObject* lang = group ? group->child(kSettingLanguageButton) : nullptr;
    // rewire accepts null, so a settings template without the language button simply gets no
    // handler.
    rewire(lang, [this] {
        MyAlert* alert =
            showAlert(BackKeyType::CHANGE_LANGUAGE,
                      std::string(dialogTexts(Util::getInstance()->is_korean).MSG_Change_Language),
                      std::string(dialogTexts(Util::getInstance()->is_korean).Yes),
                      std::string(dialogTexts(Util::getInstance()->is_korean).No));
        if (alert) alert->alertEvent.add([this](int button) { onChangeLanguage(button); });
    });
}

void MainScene::onChangeLanguage(int button) {
    // Button 1 is the right one, "No": just the question's entry is popped, and the settings popup
    // stays open beneath.
    if (button == 1) {
        removeBackKeyType();
        return;
    }
    if (!_isTouchEnabled) return;
    // Removes the question's entry; the settings entry goes at the end of the method. A stack of
    // NONE, SETTING, CHANGE_LANGUAGE is back to NONE by then.
    removeBackKeyType();
    if (GameObject* p = _settingPopup.get()) GameObject::destroy(p);
    _settingPopup.reset();
    // Input stays off until the new getInfo run turns it on, as on entering the menu.
    _isTouchEnabled = false;
    _isBackKeyEnabled = false;
    // Hidden until set_bg lays them out again, which also tells picturesArrived to hold back
    // meanwhile.
    for (const char* name : {"start_btn", "More", "Youtube", "setting"}) {
        if (GameObject* o = child(panel, name)) o->setActive(false);
    }
    Util* util = Util::getInstance();
    // 1 becomes 0 and any other value becomes 1. It is set and saved before getInfo starts, since
    // the request form carries the language.
    util->is_korean = util->is_korean == 1 ? 0 : 1;
    Prefs::get().setInt(PlayerPrefsName::IS_KOREAN, util->is_korean);
    Prefs::get().save();

    GameObject* blind = blindOver(topPannel.get());
    auto* image = blind->getComponent<Image>();
    Handle<GameObject> h(blind);
    // The blind darkens and clears again before the information routine starts; the menu buttons
    // come back later, with set_bg.
    tween::sequence()
        ->append(tween::fade(image, 1, kLanguageFadeSeconds))
        ->append(tween::fade(image, 0, kLanguageFadeSeconds))
        ->appendCallback([this, h] {
            startRoutine(_info.getInfo(*this));
            if (GameObject* b = h.get()) GameObject::destroy(b);
        })
        ->setTarget(blind);
    removeBackKeyType();
}

// Returns null, with nothing pushed, when no alert can be made, so callers must not pop in that
// case. On success the handler that a caller adds is responsible for popping the type.
MyAlert* MainScene::showAlert(BackKeyType type, const std::string& msg, const std::string& left,
                              const std::string& right) {
    Util* util = Util::getInstance();
    GameObject* o = util->alertTemplate && topPannel.get()
                        ? util->alertTemplate->instantiate(topPannel.get())
                        : nullptr;
    auto* alert = o ? o->getComponent<MyAlert>() : nullptr;
    if (!alert) {
        Log::error("the alert template has no MyAlert");
        // An instance without the expected component would stay on screen with nobody to close it.
        if (o) GameObject::destroy(o);
        return nullptr;
    }
    _backKeyTypeList.push_back(type);
    // Kept so that backKeyReturn can press the alert's right button.
    _curAlertObj = Handle<GameObject>(o);
    alert->setAlert(msg, left, right);
    return alert;
}

void MainScene::show_finish_alert() {
    const DialogTexts texts = dialogTexts(Util::getInstance()->is_korean);
    MyAlert* alert = showAlert(BackKeyType::FINISH_ALERT, std::string(texts.MSG_Finish),
                               std::string(texts.Yes), std::string(texts.No));
    if (!alert) {
        // backKeyReturn turned touch off before asking; without a dialog to answer, it has to come
        // back on here.
        _isTouchEnabled = true;
        return;
    }
    // Button 0 quits. The other answer returns to the menu and restores touch.
    alert->alertEvent.add([this](int button) {
        removeBackKeyType();
        if (button == 0)
            quitApp();
        else
            _isTouchEnabled = true;
    });
}

void MainScene::show_pause_msg() {
    // getInfo ends after this message without calling set_bg, so the loading indicator has to be
    // removed here.
    set_loading(false);
    const DialogTexts texts = dialogTexts(Util::getInstance()->is_korean);
    MyAlert* alert = showAlert(BackKeyType::PAUSE, std::string(texts.MSG_Maintenance),
                               std::string(texts.Confirm), "");
    // Any answer quits, and PAUSE has no case in backKeyReturn, so the back key cannot dismiss the
    // message.
    if (alert) alert->alertEvent.add([](int) { quitApp(); });
}

void MainScene::show_update_msg() {
    set_loading(false);
    const DialogTexts texts = dialogTexts(Util::getInstance()->is_korean);
    MyAlert* alert = showAlert(BackKeyType::UPDATE, std::string(texts.MSG_Update),
                               std::string(texts.Confirm), "");
    if (alert) {
        alert->alertEvent.add([](int) {
            // The update is opened before the quit event is queued.
            Util::getInstance()->update_app();
            quitApp();
        });
    }
}

void MainScene::quitApp() {
    Log::debug(kQuitLogLine);
    // Quitting is queued as an input event, so the code that called this still runs to its end.
    Input::get().push({InputEvent::Kind::Quit, 0, {}});
}

void MainScene::enableInput() {
    _isBackKeyEnabled = true;
    _isTouchEnabled = true;
}

// Pops the top entry without checking its type, so dialogs must close in the reverse order of
// opening. An empty stack is tolerated.
void MainScene::removeBackKeyType() {
    if (!_backKeyTypeList.empty()) _backKeyTypeList.pop_back();
}

// Shared by event and house notices. When it returns a popup, the type has been pushed, and a
// caller that discards the popup must pop it again.
GameObject* MainScene::instantiateNotice(BackKeyType type) {
    auto t = Template::load(kPopupTemplate);
    GameObject* popup = t && topPannel.get() ? t->instantiate(topPannel.get()) : nullptr;
    if (!popup) return nullptr;
    _backKeyTypeList.push_back(type);
    popup->transform().setLocalScale({1, 1, 1});
    popup->transform().setLocalPosition({0, 0, 0});
    // One handle is enough, because the notice routine waits for each event popup to close before
    // it shows the next notice.
    _popupObj = Handle<GameObject>(popup);
    return popup;
}

std::function<bool()> MainScene::showEventPopup(const Event_Info& e,
                                                std::shared_ptr<Texture> picture) {
    // Shared by the popup's callback and the returned test, so the test still works after the
    // popup is destroyed.
    auto closed = std::make_shared<bool>(false);
    GameObject* popup = instantiateNotice(BackKeyType::EVENT);
    auto* ip = popup ? popup->getComponent<ImagePopup>() : nullptr;
    if (!ip) {
        if (popup) {
            // Undoes the push made by instantiateNotice, as the popup is thrown away.
            removeBackKeyType();
            GameObject::destroy(popup);
        }
        // Reports closed at once; otherwise the notice routine would wait forever for a popup that
        // does not exist.
        return [] { return true; };
    }
    // The action button, the close button and the back key all end in DestroyPopup, so touch, the
    // stack and the flag are settled in this one place.
    ip->onDestroyed = [this, closed] {
        _isTouchEnabled = true;
        removeBackKeyType();
        *closed = true;
    };
    GameObject* layer = popup->find("Layer");
    if (layer) {
        if (picture) showTexture(layer->find("bg"), picture, true);
        setText(layer, "title", "");
        setText(layer, "gobtn/confirm", e.btn_text);
        // Starts at the opening scale and grows to 1; OutBack overshoots a little before settling.
        layer->transform().setLocalScale({kNoticeOpenScale, kNoticeOpenScale, 1});
        Handle<ImagePopup> hp(ip);
        // Copied, because e is a reference and the handlers run long after this call has returned.
        const Event_Info event = e;
        tween::scale(layer, 1, kNoticeOpenSeconds)
            ->setEase(Ease::OutBack)
            ->onComplete([this, hp, event] {
                // The popup may be gone before the opening animation ends, in which case nothing
                // is left to wire.
                ImagePopup* p = hp.get();
                if (!p) return;
                // The buttons are wired from here on, after the opening. For the first notice the
                // back key also starts to work here, so it cannot be closed halfway through
                // growing.
                _isBackKeyEnabled = true;
                GameObject* l = p->gameObject()->find("Layer");
                GameObject* go = l ? l->find("gobtn") : nullptr;
                GameObject* close = l ? l->find("close") : nullptr;
                if (auto* b = go ? go->getComponent<MyButton>() : nullptr) b->setEnabled(true);
                rewire(go, [this, hp, event] {
                    // Closes the popup first, which lets the waiting notice routine go on, and
                    // then logs the click and opens the link.
                    if (ImagePopup* q = hp.get()) q->DestroyPopup();
                    _info.open_event(event);
                });
                if (auto* b = close ? close->getComponent<MyButton>() : nullptr) {
                    b->setEnabled(true);
                    b->clickSound = ClickSound::NONE;
                }
                rewire(close, [hp] {
                    playClose();
                    if (ImagePopup* q = hp.get()) q->DestroyPopup();
                });
            });
    }
    return [closed] { return *closed; };
}

void MainScene::showHouseNotice(const Popup_Info& info, std::shared_ptr<Texture> picture) {
    GameObject* popup = instantiateNotice(BackKeyType::POPUP);
    if (!popup) {
        popup_call(false);
        return;
    }
    GameObject* layer = popup->find("Layer");
    if (!layer) return;
    if (picture) showTexture(layer->find("bg"), picture, true);
    setText(layer, "title", info.text);
    setText(layer, "gobtn/confirm",
            Util::getInstance()->is_korean == 1 ? kStoreCaptionKr : kStoreCaptionEn);
    Handle<GameObject> hl(layer);
    const std::string action = info.action;
    // Grows from the scale the template gives the layer; no start scale is set here, unlike in
    // showEventPopup.
    tween::scale(layer, 1, kNoticeOpenSeconds)
        ->setEase(Ease::OutBack)
        ->onComplete([this, hl, action] {
            GameObject* l = hl.get();
            if (!l) return;
            // As with events, the back key and the buttons come alive once the opening has
            // finished.
            _isBackKeyEnabled = true;
            GameObject* go = l->find("gobtn");
            GameObject* close = l->find("close");
            if (auto* b = go ? go->getComponent<MyButton>() : nullptr) b->setEnabled(true);
            rewire(go, [this, action] {
                // The click is logged before popup_call, which follows the link and destroys the
                // popup.
                InfoServer::set_log(info::Log::Click, info::Log::Popup, action);
                popup_call(true);
            });
            if (auto* b = close ? close->getComponent<MyButton>() : nullptr) {
                b->setEnabled(true);
                b->clickSound = ClickSound::NONE;
            }
            rewire(close, [this] {
                playClose();
                popup_call(false);
            });
        });
}

void MainScene::popup_call(bool is_click) {
    _isTouchEnabled = true;
    // InfoClient stores the closing time and, for a click, follows the link of the notice held in
    // Util. The scene then drops its stack entry and the popup.
    _info.popup_call(is_click);
    removeBackKeyType();
    if (GameObject* p = _popupObj.get()) GameObject::destroy(p);
    _popupObj.reset();
}

void MainScene::showReviewQuestion() {
    const DialogTexts texts = dialogTexts(Util::getInstance()->is_korean);
    MyAlert* alert = showAlert(BackKeyType::REVIEW, std::string(texts.MSG_Review),
                               std::string(texts.Like), std::string(texts.Later));
    if (!alert) return;
    // Both answers are recorded and pop the entry. show_popup does not wait for them and enables
    // input right after asking, so the back key can answer too.
    alert->alertEvent.add([this](int button) {
        _info.answerReview(button);
        removeBackKeyType();
    });
}

void MainScene::lateUpdate() {
    const Util* util = Util::getInstance();
    // The back key is ignored while the app is paused, a button is held or a loading indicator
    // exists, even one that is not visible yet.
    if (util->isPause || util->isButtonPressed || _loading.get()) return;
    if (!Input::get().backReleased() || !_isBackKeyEnabled) return;
    backKeyReturn();
}

// Acts on the top stack entry, which is the dialog opened last, so one press closes one layer.
void MainScene::backKeyReturn() {
    if (_backKeyTypeList.empty()) return;
    // Presses the alert's right button, "No" or "Later", on the player's behalf. Popping is left
    // to the alert's own handler, so these cases must not pop as well.
    auto answerRight = [this] {
        GameObject* o = _curAlertObj.get();
        if (auto* a = o ? o->getComponent<MyAlert>() : nullptr) a->onClickRightBtn();
    };
    switch (_backKeyTypeList.back()) {
        case BackKeyType::NONE:
            // The quit dialog pushes FINISH_ALERT itself.
            _isTouchEnabled = false;
            show_finish_alert();
            break;
        case BackKeyType::POPUP:
            popup_call(false);
            _isTouchEnabled = true;
            break;
        case BackKeyType::REVIEW:
        case BackKeyType::FINISH_ALERT:
        case BackKeyType::CHANGE_LANGUAGE:
            answerRight();
            break;
        case BackKeyType::SETTING:
            if (GameObject* p = _settingPopup.get()) GameObject::destroy(p);
            _settingPopup.reset();
            // The close button's handler does not run on this path, so the entry is popped here.
            removeBackKeyType();
            break;
        case BackKeyType::EVENT:
            if (GameObject* p = _popupObj.get()) {
                // No pop here: DestroyPopup calls onDestroyed, which does it and also lets the
                // notice routine continue.
                if (auto* ip = p->getComponent<ImagePopup>()) ip->DestroyPopup();
            }
            break;
        // PAUSE and UPDATE end up here: the back key does nothing, and the alert must be answered.
        default:
            break;
    }
}

}  // namespace lw::app
