/*
 * Checks the layout and the answers of two dialogs built from templates, the MyAlert box and the
 * ImagePopup notice. Both are placed on a layer that fills a Canvas, and openAlert gathers the
 * answers of its boxes in one list. Expected sizes are worked out from the text's own measured
 * size, so they do not depend on fixed font metrics. Removed dialogs leave the layer with the next
 * frame, so tests step the run before they count children.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/core/Util.h"
#include "app/menu/ImagePopup.h"
#include "app/menu/MyAlert.h"
#include "engine/core/GameObject.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/resources/Template.h"

namespace lw::app {
namespace {

class DialogsTest : public lw::testing::AppFixture {
protected:
    void SetUp() override {
        log.attachEngine();
        GameObject* canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
        layer = GameObject::create("Top", canvas);
        auto* rt = layer->addComponent<RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the layer over the whole canvas.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    // The box reports 0 for the left button and 1 for the right. Answers of several boxes in one
    // test land in the same list, in the order they were given.
    MyAlert* openAlert(const std::string& msg, const std::string& left, const std::string& right) {
        GameObject* o = Util::getInstance()->alertTemplate->instantiate(layer);
        auto* a = o->getComponent<MyAlert>();
        a->setAlert(msg, left, right);
        a->alertEvent.add([this](int b) { answers.push_back(b); });
        return a;
    }
    static Vec2 size(GameObject* o) { return o->getComponent<RectTransform>()->size(); }
    static Vec2 anchored(GameObject* o) {
        return o->getComponent<RectTransform>()->anchoredPosition();
    }
    // Measures the message as wrapped at the width the box gives it, which is the height that the
    // box has to make room for.
    float msgHeight(MyAlert* a) const {
        return a->gameObject()->find("Bg/msg")->getComponent<Text>()->preferredHeightForWidth(
            MyAlert::kMsgWidth);
    }
    size_t clicks() { return countEvents("sound", "clip", "btn_"); }

    GameObject* layer = nullptr;
    std::vector<int> answers;
};

TEST_F(DialogsTest, TheBoxGrowsWithItsMessageAndKeepsItsMinimumHeight) {
    struct Case {
        std::string msg, left, right;
        float extra;  // the box height beyond the message's
    };
    const std::string longMsg = "One line\nTwo lines\nThree lines\nFour lines\nFive lines\nSix";
    for (const Case& c : {Case{"", "Yes", "No", 180}, Case{longMsg, "Yes", "No", 180},
                          Case{longMsg, "", "", 120}}) {
        MyAlert* a = openAlert(c.msg, c.left, c.right);
        GameObject* bg = a->gameObject()->find("Bg");
        const float h = msgHeight(a);
        // The box adds 180 to the message with buttons and 120 without, so the button row accounts
        // for 60. The minimum takes over when the sum is smaller, as with the empty message.
        const float expected = std::max(h + c.extra, MyAlert::kBoxMinHeight);
        EXPECT_FLOAT_EQ(size(bg).y, expected) << c.msg;
        EXPECT_FLOAT_EQ(size(bg).x, MyAlert::kBoxWidth);
        // The message hangs 40 below the top edge and is placed by its centre. With a height of
        // 220 and buttons the box is 400 high, so the centre lies at 400 - 40 - 110 = 250.
        EXPECT_FLOAT_EQ(anchored(a->gameObject()->find("Bg/msg")).y, expected - 40 - h / 2);
        EXPECT_EQ(a->_btnCnt, c.left.empty() ? 0 : 2);
        if (c.msg.empty())
            EXPECT_FLOAT_EQ(size(bg).y, MyAlert::kBoxMinHeight);
        else
            EXPECT_GT(h, 100);  // the long message really is taller than the minimum needs
        GameObject::destroy(a->gameObject());
    }
}

// An empty right caption makes a box with one button. Its place is halfway between the two usual
// ones: (140 + 390) / 2 = 265.
TEST_F(DialogsTest, TwoButtonsStandApartAndOneStandsInTheMiddle) {
    MyAlert* two = openAlert("Are you sure to quit?", "Yes", "No");
    EXPECT_EQ(anchored(two->gameObject()->find("Bg/left_btn")), (Vec2{140, 50}));
    EXPECT_EQ(anchored(two->gameObject()->find("Bg/right_btn")), (Vec2{390, 50}));
    EXPECT_EQ(two->gameObject()->find("Bg/left_btn/Text")->getComponent<Text>()->text, "Yes");
    MyAlert* one = openAlert("The app is currently under maintenance.", "Confirm", "");
    EXPECT_EQ(one->_btnCnt, 1);
    EXPECT_TRUE(one->gameObject()->find("Bg/left_btn")->activeSelf());
    EXPECT_FALSE(one->gameObject()->find("Bg/right_btn")->activeSelf());
    EXPECT_EQ(anchored(one->gameObject()->find("Bg/left_btn")), (Vec2{265, 50}));
}

TEST_F(DialogsTest, EveryAnswerSoundsOnceAndIsReportedOnce) {
    MyAlert* one = openAlert("Update the app to the latest version.", "Confirm", "");
    run.step();
    GameObject* btn = one->gameObject()->find("Bg/left_btn");
    // A tap takes screen coordinates, so the button's world position is converted first.
    const Vec2 p = screenOf(Vec2(btn->transform().position().x, btn->transform().position().y));
    run.runSeconds(0.5f);  // the box has popped open
    run.tap(p);
    run.runFrames(3);
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(clicks(), 1u);

    MyAlert* two = openAlert("Are you sure to quit?", "Yes", "No");
    run.step();
    two->onClickRightBtn();  // as the Back key answers
    // The box has already answered, so this call must add neither an answer nor a sound: the list
    // ends as 0, 1 and the clicks go from 1 to 2.
    two->onClickRightBtn();
    run.step();
    EXPECT_EQ(answers, (std::vector<int>{0, 1}));
    EXPECT_EQ(clicks(), 2u);
    EXPECT_EQ(layer->childCount(), 0u);
}

TEST_F(DialogsTest, TheNoticeButtonFollowsItsCaptionInTheSameFrame) {
    GameObject* popup = Template::load("default/Prefabs/Popup")->instantiate(layer);
    auto* ip = popup->getComponent<ImagePopup>();
    Text* caption = popup->find("Layer/gobtn/confirm")->getComponent<Text>();
    GameObject* button = popup->find("Layer/gobtn");
    caption->setText("Go");
    // A single frame runs between the new caption and the measurement, so a button that followed
    // one frame late would still show its old width.
    run.step();
    const float shortWidth = size(button).x;
    EXPECT_FLOAT_EQ(shortWidth, caption->preferredWidth() + ImagePopup::kCaptionPadding);
    caption->setText("Join the winter party now");
    run.step();
    EXPECT_FLOAT_EQ(size(button).x, caption->preferredWidth() + ImagePopup::kCaptionPadding);
    EXPECT_GT(size(button).x, shortWidth);

    int closed = 0;
    ip->onDestroyed = [&closed] { ++closed; };
    ip->DestroyPopup();
    // Called again before a frame has removed the popup; onDestroyed must still run once.
    ip->DestroyPopup();
    run.step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(layer->childCount(), 0u);
}

}  // namespace
}  // namespace lw::app
