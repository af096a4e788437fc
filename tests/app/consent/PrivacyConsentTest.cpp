/*
 * Drives the privacy consent form in its real scene, mostly through taps at the places where its
 * controls are laid out. The fixture loads the scene in a chosen language and keeps a pointer to
 * the popup, whose fields the tests then read. They follow the form from its two boxes to the OK
 * button, the stored consent and the switch to the menu, and compare its row widths in both
 * languages. Calls to the native side and scene changes are checked by counting logged events.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/consent/PrivacyPolicyPopup.h"
#include "app/consent/PrivacyPolicyScene.h"
#include "app/core/Util.h"
#include "app/native/NativeManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Toggle.h"

namespace lw::app {
namespace {

// Each test calls open() first: the helpers below need the loaded scene and the form pointer it
// sets.
class PrivacyConsentTest : public lw::testing::AppFixture {
protected:
    // The language is set before the scene loads, because the form takes its texts and widths from
    // it: 1 gives Korean, 0 English. The frames after the load let the scene come up before the
    // form is looked for.
    void open(int is_korean) {
        UrlOpener::setHeadless(true);
        NativeManager::setBridgeKind(NativeManager::BridgeKind::Desktop);
        log.attachEngine();
        Util::getInstance()->is_korean = is_korean;
        Engine::current().scenes().loadScene("PrivacyPolicy");
        run.runFrames(3);
        form = run.find("Canvas/Panel/Form")->getComponent<PrivacyPolicyPopup>();
        ASSERT_NE(form, nullptr);
    }
    // Screen position of the centre of an object's rect. The centre is worked out from the rect in
    // local space, because the object's origin need not lie there, and is then taken to world and
    // to screen coordinates.
    Vec2 point(GameObject* o) {
        auto* rt = o->getComponent<RectTransform>();
        Rect r = rt->rect();
        Vec3 w = o->transform().transformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});
        return screenOf({w.x, w.y});
    }
    // Takes a path below the form. The frames after the tap let the UI handle it before the test
    // looks at the result.
    void tap(const char* path) {
        GameObject* o = run.find(std::string("Canvas/Panel/Form/") + path);
        ASSERT_NE(o, nullptr) << path;
        run.tap(point(o));
        run.runFrames(3);
    }
    bool okActive() const { return form->btnOk.get()->interactable; }
    std::string activeScene() const { return Engine::current().scenes().activeScene().name(); }

    // Belongs to the loaded scene, so it must not be used once the app has switched to another
    // one.
    PrivacyPolicyPopup* form = nullptr;
};

// Walks through none, one, both, one and both boxes ticked. The last steps matter because OK must
// also turn off again, and the colour of its text must change along with it.
TEST_F(PrivacyConsentTest, OkIsActiveExactlyWhileBothBoxesAreTicked) {
    open(1);
    EXPECT_FALSE(okActive());
    EXPECT_EQ(form->okText.get()->color, form->inactiveTextColor);
    tap("serviceForm/toggle");
    EXPECT_TRUE(form->service.get()->isOn());
    EXPECT_FALSE(okActive());
    tap("privacyForm/toggle");
    EXPECT_TRUE(okActive());
    EXPECT_EQ(form->okText.get()->color, form->activeTextColor);
    tap("serviceForm/toggle");
    EXPECT_FALSE(okActive());
    EXPECT_EQ(form->okText.get()->color, form->inactiveTextColor);
    tap("serviceForm/toggle");
    EXPECT_TRUE(okActive());
}

// The buttons sit in the same rows as the toggles, so a tap on one must not tick the box beside
// it. Two calls in total and one for each address show that neither button opened the other's
// page.
TEST_F(PrivacyConsentTest, ReadButtonsOpenTheirPagesAndLeaveTheBoxesAlone) {
    open(0);
    tap("serviceForm/read");
    tap("privacyForm/read");
    EXPECT_FALSE(form->service.get()->isOn());
    EXPECT_FALSE(form->policy.get()->isOn());
    EXPECT_EQ(countEvents("native", "call", "OpenWebView"), 2u);
    EXPECT_EQ(countEvents("native", "args", "/policy/en/service/"), 1u);
    EXPECT_EQ(countEvents("native", "args", "/policy/en/privacy/"), 1u);
}

TEST_F(PrivacyConsentTest, OkTwiceStoresTheConsentAndSwitchesOnce) {
    open(1);
    tap("serviceForm/toggle");
    tap("privacyForm/toggle");
    EXPECT_FALSE(Prefs::get().has(PrivacyPolicyScene::kConsentKey));
    EXPECT_EQ(activeScene(), "PrivacyPolicy");  // the menu waits behind the form
    // Calls the handler directly, since two taps would be frames apart. The first call stores the
    // consent and turns OK off; the second must not start another scene change.
    form->OnButtonOk();
    form->OnButtonOk();  // a second press in the same frame
    EXPECT_FALSE(okActive());
    EXPECT_EQ(Prefs::get().getInt(PrivacyPolicyScene::kConsentKey, 0), 1);
    // The switch is looked for only after some frames, while the consent must already be stored
    // right after the press.
    run.runFrames(5);
    EXPECT_EQ(activeScene(), "MainScene");
    EXPECT_EQ(countEvents("scene", "name", "MainScene"), 1u);
}

// The English lines need more than the minimum width. Both rows take one common width, so they
// stay aligned, and the background is that width plus the padding.
TEST_F(PrivacyConsentTest, LongLinesWidenBothRowsAndTheBackground) {
    open(0);
    RectTransform* service = form->serviceForm.get();
    RectTransform* privacy = form->privacyForm.get();
    EXPECT_GT(service->size().x, PrivacyPolicyPopup::FORM_WIDTH_MIN);
    EXPECT_FLOAT_EQ(service->size().x, privacy->size().x);
    EXPECT_FLOAT_EQ(form->bg.get()->size().x, service->size().x + PrivacyPolicyPopup::TEXT_PADDING);
    EXPECT_EQ(form->txtServiceContent.get()->text,
              "I've read and accept the Terms of Service (Required)");
    EXPECT_EQ(form->okText.get()->text, "OK");
}

// The Korean lines fit, so the rows stay at the minimum and do not shrink to the text. The
// background keeps the same relation to them as in the wide case.
TEST_F(PrivacyConsentTest, ShortLinesKeepTheTemplateWidths) {
    open(1);
    EXPECT_FLOAT_EQ(form->serviceForm.get()->size().x, PrivacyPolicyPopup::FORM_WIDTH_MIN);
    EXPECT_FLOAT_EQ(form->privacyForm.get()->size().x, PrivacyPolicyPopup::FORM_WIDTH_MIN);
    EXPECT_FLOAT_EQ(form->bg.get()->size().x,
                    PrivacyPolicyPopup::FORM_WIDTH_MIN + PrivacyPolicyPopup::TEXT_PADDING);
    EXPECT_EQ(form->txtTitle.get()->text, "서비스 약관 / 개인정보 보호정책");
}

}  // namespace
}  // namespace lw::app
