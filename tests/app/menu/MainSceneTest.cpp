/*
 * Drives the menu scene frame by frame against a local information server and checks dialogs,
 * notices, buttons, stored preferences and recorded events. A test puts the server's reply in
 * place first and opens the menu afterwards, because that reply decides what is laid out. It then
 * sends taps and back presses through the fixture and compares the back-key stack, which gains an
 * entry when a dialog or popup opens and loses it on closing. Waits for the server end on a
 * condition, since it answers on its own thread. Two parameterized suites repeat a scenario over
 * status replies and server faults.
 */
#include "MenuFixture.h"
#include "app/menu/ImagePopup.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"

namespace lw::app::testing {
namespace {

using Back = MainScene::BackKeyType;

TEST_F(MenuTest, BackKeyDoesNothingDuringTheFadeWhileLoadingOrWhileAButtonIsHeld) {
    serve(quietReply());
    // Holding the reply back keeps the loading indicator up long enough for a key press to land on
    // it.
    server->handler().setMode(tools::ServerMode::Stall);
    openMenu();
    back();  // the opening fade
    EXPECT_EQ(alert(), nullptr);
    ASSERT_TRUE(runUntil([this] { return menu->_loading.get() != nullptr; }));
    back();  // the loading indicator
    EXPECT_EQ(alert(), nullptr);
    // The mode changes before the release, so that requests made after it are answered at once.
    server->handler().setMode(tools::ServerMode::Normal);
    server->handler().releaseStalls();
    ASSERT_TRUE(runUntil([this] { return idle(); }));
    EXPECT_EQ(menu->_loading.get(), nullptr);
    // The menu is idle by now, so the held button is the one thing left to block the key. The last
    // press, with the flag cleared, confirms that.
    util->isButtonPressed = true;
    back();
    EXPECT_EQ(alert(), nullptr);
    util->isButtonPressed = false;
    back();
    EXPECT_NE(alert(), nullptr);
}

TEST_F(MenuTest, BackOpensTheQuitDialogAndBackAgainAnswersNo) {
    serve(quietReply());
    openIdleMenu();
    back();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertText(), "정말 종료하시겠습니까?");
    EXPECT_EQ(stack(), (std::vector<Back>{Back::NONE, Back::FINISH_ALERT}));
    EXPECT_FALSE(menu->_isTouchEnabled);
    // The log also holds earlier clicks, so the sound is measured as a difference from this count.
    const size_t clicks = countEvents("sound", "clip", "btn_2");
    back();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
    EXPECT_TRUE(menu->_isTouchEnabled);
    EXPECT_EQ(countEvents("sound", "clip", "btn_2"), clicks + 1);  // as a tap on "No"
    EXPECT_FALSE(Input::get().quitRequested());

    // With the stack down to NONE again, the key opens a new dialog. Its left button is the
    // confirming one.
    back();
    tap(alert()->gameObject()->find("Bg/left_btn"));
    EXPECT_EQ(countEvents("log", "text", MainScene::kQuitLogLine), 1u);
}

TEST_F(MenuTest, BackClosesTheSettingsAndAnswersNoToTheLanguageQuestion) {
    serve(quietReply());
    openIdleMenu();
    tap(panelChild("setting"));
    ASSERT_NE(menu->_settingPopup.get(), nullptr);
    EXPECT_EQ(stack(), (std::vector<Back>{Back::NONE, Back::SETTING}));
    // The language button is found by position, so reordering the children of the settings popup
    // changes what gets tapped.
    tap(menu->_settingPopup.get()->child(3)->child(1));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertText(), "언어를 영어로 변경할까요?");
    // The question lies on top of the settings, so each back press below removes one layer: first
    // the question, then the popup.
    EXPECT_EQ(stack(), (std::vector<Back>{Back::NONE, Back::SETTING, Back::CHANGE_LANGUAGE}));
    back();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_NE(menu->_settingPopup.get(), nullptr);
    EXPECT_EQ(util->is_korean, 1);
    back();
    EXPECT_EQ(menu->_settingPopup.get(), nullptr);
    EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
}

TEST_F(MenuTest, ChangingTheLanguageTwiceStoresItAndKeepsTheChannelButtonInPlace) {
    serve(quietReply());
    openIdleMenu();
    // The pointer is kept through both passes, so a language change has to reuse this object
    // rather than rebuild the panel.
    GameObject* yt = panelChild("Youtube");
    ASSERT_TRUE(yt->activeSelf());
    const float x = yt->getComponent<RectTransform>()->anchoredPosition().x;
    // SetUp starts with is_korean at 1, so the first pass switches to 0 and the second returns to
    // 1. Comparing x after both shows that no shift adds up over repeated layouts.
    for (int expected : {0, 1}) {
        tap(panelChild("setting"));
        tap(menu->_settingPopup.get()->child(3)->child(1));
        ASSERT_NE(alert(), nullptr);
        tap(alert()->gameObject()->find("Bg/left_btn"));
        EXPECT_EQ(util->is_korean, expected);
        EXPECT_EQ(Prefs::get().getInt("is_korean", -1), expected);
        // Confirming takes the buttons down at once; they return when the menu is laid out again,
        // hence the wait before the next checks.
        EXPECT_FALSE(panelChild("start_btn")->activeSelf());
        EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
        ASSERT_TRUE(runUntil([this] { return idle(); }));
        ASSERT_TRUE(yt->activeSelf());
        EXPECT_FLOAT_EQ(yt->getComponent<RectTransform>()->anchoredPosition().x, x);
    }
    // Only the pass to 0 may ask for English, so the two changes together leave one such form.
    EXPECT_EQ(countEvents("http", "form", "\"language\":\"english\""), 1u);
}

TEST_F(MenuTest, WithoutTheFeaturedAppTheChannelButtonTakesItsPlace) {
    serve(quietReply());
    openIdleMenu();
    // The first opening gives the reference position with both buttons shown; the second is
    // measured against it.
    const float withMore =
        panelChild("Youtube")->getComponent<RectTransform>()->anchoredPosition().x;
    EXPECT_TRUE(panelChild("More")->activeSelf());

    nlohmann::json r = quietReply();
    r["more_info"]["icon"] = "{server}/pictures/missing.png";
    serve(r);
    // This static flag outlives the scene and is false once a menu has run. Setting it again makes
    // the second opening count as a first one.
    InfoClient::_isFirst = true;
    openIdleMenu();
    EXPECT_FALSE(panelChild("More")->activeSelf());
    ASSERT_TRUE(panelChild("Youtube")->activeSelf());
    EXPECT_FLOAT_EQ(panelChild("Youtube")->getComponent<RectTransform>()->anchoredPosition().x,
                    withMore + MainScene::kYoutubeShift);
}

TEST_F(MenuTest, AFeaturedAppLinkThatEscapesTheDataFolderHidesItsButtonAndWritesNothing) {
    nlohmann::json r = quietReply();
    // Read as a path, the two ".." steps undo featured_app.png and then pictures, which leaves
    // escaped.png one level above the pictures folder.
    r["more_info"]["icon"] = "{server}/pictures/featured_app.png/../../escaped.png";
    serve(r);
    openIdleMenu();
    EXPECT_FALSE(panelChild("More")->activeSelf());
    EXPECT_TRUE(panelChild("Youtube")->activeSelf());
    // Both the data folder and its parent are checked, as the landing place depends on how deep
    // the pictures are stored.
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "escaped.png"));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "escaped.png"));
    // The link has to be refused before any download, so not even a request for it is logged.
    EXPECT_EQ(countEvents("http", "url", "escaped"), 0u);
}

TEST_F(MenuTest, NoticePicturesShowAtTheirSizeAndShrinkOnlyToFitTheirPlace) {
    serve(quietReply());
    openIdleMenu();
    struct Case {
        int w, h;
        Vec2 shown;
    };
    // The first picture fits and keeps its size. The second is scaled by 0.25 on both sides, 2240
    // to 560 and 680 to 170, so its proportions stay the same.
    for (const Case& c : {Case{400, 200, {400, 200}}, Case{2240, 680, {560, 170}}}) {
        Event_Info e;
        e.btn_text = "Go";
        // The popup is opened directly with a blank texture, so no notice from the server is
        // needed.
        menu->showEventPopup(e, Texture::blank(c.w, c.h));
        GameObject* bg = menu->_popupObj.get()->find("Layer/bg");
        EXPECT_EQ(bg->getComponent<RectTransform>()->size(), c.shown) << c.w;
        menu->_popupObj.get()->getComponent<ImagePopup>()->DestroyPopup();
        // A frame passes so that the closed popup is gone before the next case opens its own.
        run.step();
    }
    EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
}

struct StatusCase {
    const char* name;
    // In these cases -1 means maintenance and 1 normal service.
    int active;
    int versionDelta;     // reply version code minus the installed one
    const char* message;  // "" = the menu is laid out
};

class MenuStatusTest : public MenuTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(MenuStatusTest, MaintenanceWinsOverUpdateAndOnlyANewerVersionAsks) {
    const StatusCase& c = GetParam();
    nlohmann::json r = quietReply();
    r["status_info"]["active"] = c.active;
    // Counting from the installed version keeps the cases valid for any build: with 40 installed,
    // a delta of 1 sends 41.
    r["status_info"]["version_code"] = util->get_version_code() + c.versionDelta;
    serve(r);
    openMenu();
    // A blocking dialog keeps the menu from becoming idle, so the wait has to accept either
    // outcome.
    ASSERT_TRUE(runUntil([this] { return idle() || alert(); }));
    if (std::string(c.message).empty()) {
        EXPECT_EQ(alert(), nullptr);
        EXPECT_TRUE(panelChild("start_btn")->activeSelf());
        return;
    }
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertText(), c.message);
    EXPECT_FALSE(panelChild("start_btn")->activeSelf());
    EXPECT_EQ(menu->_loading.get(), nullptr);
    back();  // the dialog is the only way on
    EXPECT_NE(alert(), nullptr);
    tap(alert()->gameObject()->find("Bg/left_btn"));
    EXPECT_EQ(countEvents("log", "text", MainScene::kQuitLogLine), 1u);
    // The store page may open through a native call or a plain link, so both are added up. The
    // update dialog opens it once, the maintenance dialog not at all.
    EXPECT_EQ(countEvents("native", "call", "ShowAppPage") + countEvents("url"),
              c.active == -1 ? 0u : 1u);
}

// The first case meets both conditions at once, and its expected message shows which one has
// priority.
INSTANTIATE_TEST_SUITE_P(
    Status, MenuStatusTest,
    ::testing::Values(StatusCase{"PausedAndOutdated", -1, 1, "서비스 점검 중이에요."},
                      StatusCase{"SameVersion", 1, 0, ""},
                      StatusCase{"NewerVersion", 1, 1, "최신 버전으로 업데이트가 필요해요."}),
    [](const auto& info) { return std::string(info.param.name); });

class MenuServerFaultTest : public MenuTest,
                            public ::testing::WithParamInterface<tools::ServerMode> {};

TEST_P(MenuServerFaultTest, TheMenuIsLaidOutFromStoredDataWhenTheServerFails) {
    // A run that stored the buttons and their pictures.
    serve(quietReply());
    openIdleMenu();
    InfoClient::_isFirst = true;
    // Short limits make a stalled request give up after about a second at most instead of holding
    // up the test.
    HttpLimits quick;
    quick.connectTimeoutSeconds = 0.5f;
    quick.timeoutSeconds = 0.5f;
    InfoServer::setRequestLimits(&quick);
    // Fail serves here as a label for a stopped server, so the connection itself fails; the other
    // values are set as real modes.
    if (GetParam() == tools::ServerMode::Fail)
        server->stop();  // nobody listens
    else
        server->handler().setMode(GetParam());
    openMenu();
    // With at least 0.3 ms of sleep per frame, 20000 frames allow 6 seconds or more, enough for
    // requests to run into their limits.
    ASSERT_TRUE(runUntil([this] { return idle(); }, 20000));
    EXPECT_FALSE(menu->_info._is_network);
    EXPECT_TRUE(panelChild("start_btn")->activeSelf());
    EXPECT_TRUE(panelChild("More")->activeSelf());
    EXPECT_TRUE(panelChild("Youtube")->activeSelf());
    EXPECT_EQ(menu->_popupObj.get(), nullptr);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(menu->_loading.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Faults, MenuServerFaultTest,
                         ::testing::Values(tools::ServerMode::Fail, tools::ServerMode::Stall,
                                           tools::ServerMode::Broken),
                         [](const auto& info) {
                             switch (info.param) {
                                 case tools::ServerMode::Fail:
                                     return std::string("Down");
                                 case tools::ServerMode::Stall:
                                     return std::string("Stalls");
                                 default:
                                     return std::string("BrokenJson");
                             }
                         });

TEST_F(MenuTest, NoticesShowOneAfterTheOtherAndBackClosesEach) {
    openMenu();
    // The popup can exist before it accepts the back key, so both are awaited. The notices come
    // from the sample reply served in SetUp.
    ASSERT_TRUE(runUntil([this] { return menu->_popupObj.get() && menu->_isBackKeyEnabled; }));
    EXPECT_EQ(stack(), (std::vector<Back>{Back::NONE, Back::EVENT}));
    EXPECT_FALSE(menu->_isTouchEnabled);
    GameObject* caption = menu->_popupObj.get()->find("Layer/gobtn/confirm");
    EXPECT_EQ(caption->getComponent<Text>()->text, "Join the party");
    back();
    // Waiting on the stack's top tells the second notice from the first, which a non-null popup
    // object alone would not.
    ASSERT_TRUE(
        runUntil([this] { return stack().back() == Back::POPUP && menu->_isBackKeyEnabled; }));
    EXPECT_EQ(menu->_popupObj.get()->find("Layer/title")->getComponent<Text>()->text,
              "Race with the team!");
    EXPECT_EQ(menu->_popupObj.get()->find("Layer/gobtn/confirm")->getComponent<Text>()->text,
              MainScene::kStoreCaptionKr);
    back();
    run.runFrames(2);
    EXPECT_EQ(menu->_popupObj.get(), nullptr);
    EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
    EXPECT_TRUE(idle());
    EXPECT_EQ(Prefs::get().getInt("PopupTime", 0), kServerSeconds);  // closed, period started
    EXPECT_EQ(countEvents("native", "call", "ShowAppPage"), 0u);
    EXPECT_EQ(alert(), nullptr);  // a notice was shown, so no review question
    EXPECT_FALSE(InfoClient::_isFirst);
}

TEST_F(MenuTest, TheHouseNoticesStoreButtonOpensItsAppAndLogsTheClick) {
    nlohmann::json r = sampleReply();
    // Without events the house notice is the first popup to appear.
    r["event_info"] = nlohmann::json::array();
    serve(r);
    openMenu();
    ASSERT_TRUE(runUntil([this] { return menu->_popupObj.get() && menu->_isBackKeyEnabled; }));
    tap(menu->_popupObj.get()->find("Layer/gobtn"));
    run.runFrames(2);
    EXPECT_EQ(menu->_popupObj.get(), nullptr);
    EXPECT_TRUE(idle());
    EXPECT_EQ(countEvents("native", "call", "ShowAppPage"), 1u);
    EXPECT_EQ(countEvents("http", "url", "/advertise/click"), 1u);
}

TEST_F(MenuTest, TheReviewQuestionComesWhenNoNoticeShowedAndBackAnswersLater) {
    nlohmann::json r = sampleReply();
    r["event_info"] = nlohmann::json::array();
    serve(r);
    // The current campaign, closed just now: its period has not passed.
    Prefs::get().setString("popup_reset_time_info", "20261215");
    // The served time equals this stored time, so zero seconds have passed. The notice is held
    // back and the question gets its turn.
    Prefs::get().setInt("PopupTime", kServerSeconds);
    openMenu();
    ASSERT_TRUE(runUntil([this] { return alert() != nullptr; }));
    EXPECT_EQ(alertText(), "리뷰를 남겨주시면\n저희에게 큰 힘이 됩니다.");
    EXPECT_EQ(stack(), (std::vector<Back>{Back::NONE, Back::REVIEW}));
    back();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
    EXPECT_EQ(Prefs::get().getInt("review_time", -1), kServerSeconds);
    EXPECT_EQ(countEvents("native", "call", "ShowAppPage"), 0u);
}

TEST_F(MenuTest, PopupPeriodMinusOneShowsNeitherNoticesNorTheReviewQuestion) {
    nlohmann::json r = sampleReply();
    // Unlike the quiet reply, this one still carries its events, so -1 alone has to suppress them.
    r["popup_period"] = -1;
    serve(r);
    openIdleMenu();
    // The extra frames give a late popup or dialog the chance to appear and fail the test.
    run.runFrames(30);
    EXPECT_EQ(menu->_popupObj.get(), nullptr);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(stack(), std::vector<Back>{Back::NONE});
}

TEST_F(MenuTest, ASecondTapOnStartWhileTheGameLoadsDoesNothing) {
    util->gameSubject = Util::kDefaultSubject;
    serve(quietReply());
    openIdleMenu();
    GameObject* start = panelChild("start_btn");
    // The runner is used directly because the fixture's tap runs three more frames, and the second
    // tap should come right after the first.
    run.tap(screenPoint(start));
    run.step();
    run.tap(screenPoint(start));
    run.runFrames(3);
    EXPECT_EQ(countEvents("sound", "clip", "btn_1"), 1u);
    EXPECT_FALSE(menu->_isTouchEnabled);
    back();
    EXPECT_EQ(alert(), nullptr);
    // The menu's scene is replaced here, so the remaining checks avoid the fixture's menu pointer.
    ASSERT_TRUE(
        runUntil([] { return Engine::current().scenes().activeScene().name() == "GameScene"; }));
    EXPECT_EQ(countEvents("scene", "name", "GameScene"), 1u);
}

TEST_F(MenuTest, EachSubjectShowsItsBackgroundAndLaterSubjectsTheirCharacter) {
    serve(quietReply());
    // Each pair holds a subject and whether a character is expected. Subject 12 has to stay last,
    // since the scrolling checks after the loop use the menu it leaves open.
    const std::pair<int, bool> subjects[] = {{0, false}, {10, true}, {32, true}, {12, true}};
    for (auto [subject, character] : subjects) {
        util->gameSubject = subject;
        openMenu();
        const std::string name = std::to_string(subject);
        EXPECT_EQ(util->gameName, Util::gameNameOf(subject));
        EXPECT_TRUE(panelChild(("Bg/" + name).c_str())->activeSelf()) << subject;
        // A missing child and an inactive one both count as no character.
        EXPECT_EQ(panelChild(("Spine/" + name).c_str()) != nullptr &&
                      panelChild(("Spine/" + name).c_str())->activeSelf(),
                  character)
            << subject;
        EXPECT_EQ(panelChild("Bg/12-1")->activeSelf(), subject == 12);
    }
    // The moving copy follows the first background one picture width to its right.
    run.runSeconds(1);
    GameObject* a = panelChild("Bg/12");
    GameObject* b = panelChild("Bg/12-1");
    EXPECT_NEAR(b->transform().localPosition().x - a->transform().localPosition().x, 1024, 0.5);
    const float before = a->transform().localPosition().x;
    run.runSeconds(0.5f);
    // A growing x means the pictures move to the right.
    EXPECT_GT(a->transform().localPosition().x, before);
}

}  // namespace
}  // namespace lw::app::testing
