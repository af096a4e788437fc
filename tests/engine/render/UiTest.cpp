/*
 * Checks the canvas UI from layout to clicks: anchored rectangles, templates, text wrapping,
 * raycasts, buttons, toggles and what is drawn. The fixture makes one Canvas over the 1024 x 614
 * screen, and its helpers hang boxes and images on it. Canvas positions start at the centre with y
 * up, screen pixels at the top left with y down, and screenOf converts: (300, 0) becomes (812,
 * 307). Pointer tests hand input to run and let run.step() deliver it, so a check belongs after
 * the step. Drawing tests call grab() first and then read the screen with at().
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderTestUtil.h"
#include "engine/render/ui/Button.h"
#include "engine/render/ui/Canvas.h"
#include "engine/render/ui/CanvasGroup.h"
#include "engine/render/ui/EventSystem.h"
#include "engine/render/ui/Font.h"
#include "engine/render/ui/Image.h"
#include "engine/render/ui/Outline.h"
#include "engine/render/ui/RectTransform.h"
#include "engine/render/ui/Text.h"
#include "engine/render/ui/Toggle.h"
#include "engine/resources/Template.h"

namespace lw::test {
namespace {

class UiTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A new canvas for each test, so sorting orders, groups and cameras set on it do not carry
        // over.
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
    }
    /// A child with a rect of `size` centred at canvas position `pos`.
    GameObject* box(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent ? parent : canvas);
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->setAnchoredPosition(pos);
        return o;
    }
    Image* imageBox(const char* name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        return box(name, pos, size, parent)->addComponent<Image>();
    }
    /// Screen pixels of a canvas position (the canvas covers the 1024 x 614 screen).
    static Vec2 screenOf(Vec2 p) { return {512 + p.x, 307 - p.y}; }

    // The parent that box and imageBox use when none is given.
    GameObject* canvas = nullptr;
};

// One way to place a rectangle and where it must end up. The size is the parent's span between the
// anchors plus sizeDelta, so with anchors 0 to 1 a sizeDelta of -24 x -14 leaves 1000 x 600. The
// pivot stands at the anchored offset from the anchors: in the top-right case at (512 - 10, 307 -
// 10) = (502, 297), and as the pivot is the rectangle's own top-right corner, the rectangle starts
// at (402, 247).
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expectedWorld;  // world rectangle (the canvas is the 1024 x 614 screen at the origin)
};

TEST_F(UiTest, RectTransformLayoutFollowsAnchorsPivotAndSize) {
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50}},
        {"offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {-40, -5, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {-512, -307, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {402, 247, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-512, -307, 1024, 614}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-24, -14},
         {-500, -300, 1000, 600}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {-512, 227, 1024, 80}},
    };
    for (const LayoutCase& c : cases) {
        GameObject* o = GameObject::create(c.what, canvas);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->sizeDelta = c.sizeDelta;
        // Set last, because the transform's position that follows from an anchored position
        // depends on the anchors, pivot and size.
        rt->setAnchoredPosition(c.anchored);
        Rect r = rt->rect();
        Vec3 p = o->transform().position();
        // rect() is measured from the pivot and position() is the pivot in the world, so the sum
        // is the world rectangle. For the top-right case that is (-100, -50) plus (502, 297).
        Rect world{p.x + r.x, p.y + r.y, r.w, r.h};
        EXPECT_EQ(world, c.expectedWorld) << c.what;
        // Reading back has to undo what the setter did, for stretched anchors as well as for
        // single points.
        EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.what;
    }
}

TEST_F(UiTest, AnchoredUiKeepsToTheDesignAreaWhateverTheScreensAspect) {
    GameObject* o = box("corner", {0, 0}, {100, 50});
    auto* rt = o->getComponent<RectTransform>();
    // With anchors and pivot all in the top-right corner, the position is that corner less 10 each
    // way: 512 - 10 = 502 and 307 - 10 = 297.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->setAnchoredPosition({-10, -10});
    EXPECT_FLOAT_EQ(o->transform().position().x, 502);
    // Wider and narrower screens: the canvas stays the design area, whole on screen.
    for (Vec2 screen : {Vec2{1228, 614}, Vec2{1024, 768}}) {
        renderer().setHeadlessSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        // The new screen size is checked after a step, so a layout that followed the screen would
        // have had its chance to move the box.
        run.step();
        EXPECT_FLOAT_EQ(o->transform().position().x, 502);
        EXPECT_FLOAT_EQ(o->transform().position().y, 297);
        EXPECT_EQ(rt->anchoredPosition(), Vec2(-10, -10));
        // The top-right corner of the design area must be on the screen. Screen y grows downwards,
        // so there the top edge is zero; the small margins allow for float rounding.
        const Vec2 corner = Camera::currentView().worldToScreen({512, 307});
        EXPECT_LE(corner.x, screen.x + 1e-3f);
        EXPECT_GE(corner.y, -1e-3f);
    }
}

TEST_F(UiTest, TemplateRectKeyGivesTheNodeARectTransform) {
    std::string err;
    auto t = Template::parse(nlohmann::json::parse(R"({
        "name": "Panel",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
        "children": [{"name": "Label",
                      "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                               "anchoredPosition": [20, -30], "sizeDelta": [200, 40]},
                      "components": [{"type": "Text", "text": "Hi", "alignment": "MiddleCenter"}]}]
    })"),
                             "panel.json", err);
    ASSERT_NE(t, nullptr) << err;
    GameObject* panel = t->instantiate(canvas);
    ASSERT_NE(panel, nullptr);
    GameObject* label = panel->find("Label");
    auto* rt = label->getComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->size(), Vec2(200, 40));
    EXPECT_EQ(rt->anchoredPosition(), Vec2(20, -30));
    // Panel: 924 x 514 centred; the label's top-left corner is 20 right and 30 down from its top
    // left.
    Vec3 p = label->transform().position();
    EXPECT_FLOAT_EQ(p.x, -462 + 20);
    EXPECT_FLOAT_EQ(p.y, 257 - 30);
    EXPECT_EQ(label->getComponent<Text>()->alignment, TextAnchor::MiddleCenter);

    // Starts the capture only now, so messages from the good template above cannot count.
    LogCapture log;
    err.clear();
    auto bad = Template::parse(
        nlohmann::json::parse(R"({"name": "P", "rect": {"anchor": [0, 0]}})"), "bad.json", err);
    // The unknown key may be refused while parsing or while instantiating; both are accepted. What
    // matters is that no object comes out and that the message gives the key with its path,
    // "rect.anchor".
    EXPECT_TRUE(!bad || bad->instantiate(canvas) == nullptr);
    EXPECT_TRUE(log.contains("rect.anchor") || err.find("rect.anchor") != std::string::npos) << err;
}

TEST_F(UiTest, PositionSetByCodeBeforeActivationStands) {
    std::string err;
    auto t = Template::parse(
        nlohmann::json::parse(
            R"({"name": "Slot", "rect": {"anchoredPosition": [0, 0], "sizeDelta": [80, 80]}})"),
        "slot.json", err);
    ASSERT_NE(t, nullptr) << err;
    GameObject* holder = GameObject::create("Holder", canvas);
    // Under an inactive holder the new slot is not active yet, which leaves time for code to move
    // it first.
    holder->setActive(false);
    GameObject* slot = t->instantiate(holder);
    slot->transform().setLocalPosition({100, 50, 0});
    // Activation must not lay the slot out again from the template's anchoredPosition of (0, 0),
    // or the position set above would be lost.
    holder->setActive(true);
    EXPECT_EQ(slot->transform().localPosition(), Vec3(100, 50, 0));
    // The counterpart: an instance that no code has moved stands where the template says, and the
    // first slot's move has not changed the template.
    GameObject* untouched = t->instantiate(holder);
    EXPECT_EQ(untouched->transform().localPosition(), Vec3(0, 0, 0));
}

TEST_F(UiTest, TextWrapsGreedilyAndPreferredHeightCountsTheLines) {
    auto* text = box("Text", {0, 0}, {200, 50})->addComponent<Text>();
    text->fontSize = 20;
    text->text = "Hello";
    // The height of one line, used below as the unit in which all other heights are measured.
    const float one = text->preferredHeight();
    ASSERT_GT(one, 0) << "no font";
    struct Case {
        const char* text;
        float width;
        int minLines, maxLines;
    };
    // Line counts are given as ranges because where a line breaks depends on the widths of the
    // font's glyphs.
    const Case cases[] = {
        {"Hello", 200, 1, 1},
        {"Tap the car to start the race now", 120, 3, 4},
        {"Tap the car to start the race now", 2000, 1, 1},
        {"first\nsecond", 2000, 2, 2},
        {"자동차를 눌러서 경주를 시작해요", 120, 2, 3},
        {"자동차를눌러서경주를시작해요", 100, 3, 4},  // no spaces: broken between characters
    };
    for (const Case& c : cases) {
        text->text = c.text;
        std::vector<std::string_view> lines;
        // The lines are string views, so text->text must not change while they are in use.
        Font::wrap(text->text, 20, false, static_cast<int>(c.width), lines);
        int n = static_cast<int>(lines.size());
        EXPECT_GE(n, c.minLines) << c.text;
        EXPECT_LE(n, c.maxLines) << c.text;
        // The component must count the same lines as the font, since its preferred height rests on
        // that count.
        EXPECT_EQ(text->lineCount(c.width), n);
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(Font::measure(lines[i], 20), c.width) << "line " << i << " of " << c.text;
            if (i + 1 < lines.size()) {
                // Greedy: the next line's first word would not have fitted.
                std::string_view next = lines[i + 1];
                // When the next line is a single word, find returns npos and substr takes all of
                // it.
                std::string_view word = next.substr(0, next.find(' '));
                bool spaced = std::string(c.text).find(' ') != std::string::npos;
                // With spaces the whole next word moves down; without, one (3-byte) character.
                std::string merged =
                    std::string(lines[i]) +
                    (spaced ? " " + std::string(word) : std::string(next.substr(0, 3)));
                // A newline breaks a line wherever it stands, so a short line proves nothing about
                // greedy wrapping in such a text.
                if (std::string(c.text).find('\n') == std::string::npos) {
                    EXPECT_GT(Font::measure(merged, 20), c.width)
                        << "line " << i << " of " << c.text;
                }
            }
            joined += lines[i];
        }
        std::string compact(c.text);
        // Wrapping may drop the spaces at a break, so both sides are compared without them.
        // Newlines are taken out of the original only: one left inside a wrapped line would make
        // this fail.
        std::erase(compact, ' ');
        std::erase(compact, '\n');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, compact) << "nothing lost";
        EXPECT_FLOAT_EQ(text->preferredHeightForWidth(c.width), one * static_cast<float>(n))
            << c.text;
    }
    text->text = "Tap the car to start the race now";
    // Without an argument, preferredHeight uses the width of the rect, so it must match
    // lineCount(120).
    text->getComponent<RectTransform>()->sizeDelta = {120, 50};
    EXPECT_FLOAT_EQ(text->preferredHeight(), one * static_cast<float>(text->lineCount(120)));
    EXPECT_GT(text->preferredHeight(), one * 2);
    // With wrapping off the text is one line however narrow the rect, and preferredWidth is free
    // to exceed the rect's 120.
    text->wrap = false;
    EXPECT_FLOAT_EQ(text->preferredHeight(), one);
    EXPECT_GT(text->preferredWidth(), 120);
}

TEST_F(UiTest, TextDrawsInsideItsRect) {
    auto* text = box("Text", {0, 0}, {400, 100})->addComponent<Text>();
    text->fontSize = 40;
    text->text = "가나다 ABC";
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 1, 0, 1};
    grab();
    int lit = 0, outside = 0;
    for (int y = 0; y < _h; ++y) {
        for (int x = 0; x < _w; ++x) {
            Pixel p = at(x, y);
            // Takes yellow that is at least about half lit, so faint, smoothed glyph edges do not
            // count.
            if (p.r > 128 && p.g > 128 && p.b < 64) {
                // The 400 x 100 rect around the centre (512, 307) covers x 312 to 711 and y 257 to
                // 356.
                bool inside = x >= 312 && x < 712 && y >= 257 && y < 357;
                (inside ? lit : outside)++;
            }
        }
    }
    // Guards the check after it: with no text drawn at all, nothing would be outside either.
    EXPECT_GT(lit, 200);
    EXPECT_EQ(outside, 0);
    // The picture is written for people to look at; the test does not compare it with anything.
    renderer().screenshot(std::string(LW_BINARY_DIR) + "/test-out/render/text.png");
}

TEST_F(UiTest, ButtonClicksOnlyWhenReleasedOverIt) {
    Image* img = imageBox("Button", {0, 0}, {200, 100});
    auto* button = img->gameObject()->addComponent<Button>();
    // The label lies over the middle of the button and has no click handler of its own, so a tap
    // that lands on it has to count for the button.
    auto* label = box("Text", {0, 0}, {100, 40}, img->gameObject())->addComponent<Text>();
    label->text = "Go";
    int clicks = 0;
    button->onClick.add([&] { ++clicks; });
    run.step();

    struct Case {
        const char* what;
        Vec2 press, release;
        int clicks;
    };
    // The button reaches from -100 to 100 across and from -50 to 50 up, so (300, 0) is outside
    // while the drag from (-90, 0) to (90, 40) stays within.
    const Case cases[] = {
        {"tap on the button", {0, 0}, {0, 0}, 1},
        {"tap on its label", {10, 5}, {10, 5}, 1},
        {"pressed, released elsewhere", {0, 0}, {300, 0}, 0},
        {"pressed elsewhere, released on it", {300, 0}, {0, 0}, 0},
        {"pressed, dragged within, released", {-90, 0}, {90, 40}, 1},
    };
    for (const Case& c : cases) {
        clicks = 0;
        // Press, move and release each get a step of their own, so the button sees them in
        // separate frames, as it would with a real finger.
        run.press(screenOf(c.press));
        run.step();
        run.move(screenOf(c.release));
        run.step();
        run.release(screenOf(c.release));
        run.step();
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }

    clicks = 0;
    button->interactable = false;
    run.tap(screenOf({0, 0}));
    run.step();
    EXPECT_EQ(clicks, 0) << "not interactable";
}

TEST_F(UiTest, ButtonHooksRunInOrder) {
    // Each hook notes its name and then calls the base, because isPressed() and the click itself
    // depend on Button's own handling.
    struct Probe : Button {
        std::vector<std::string> log;
        void onPointerDown(const PointerEventData& e) override {
            log.push_back("down");
            Button::onPointerDown(e);
        }
        void onPointerUp(const PointerEventData& e) override {
            log.push_back("up");
            Button::onPointerUp(e);
        }
        void onPointerEnter(const PointerEventData& e) override {
            log.push_back("enter");
            Button::onPointerEnter(e);
        }
        void onPointerExit(const PointerEventData& e) override {
            log.push_back("exit");
            Button::onPointerExit(e);
        }
        void onPointerClick(const PointerEventData& e) override {
            log.push_back("click");
            Button::onPointerClick(e);
        }
    };
    Image* img = imageBox("Button", {0, 0}, {200, 100});
    auto* p = img->gameObject()->addComponent<Probe>();
    run.press(screenOf({0, 0}));
    run.step();
    EXPECT_TRUE(p->isPressed());
    run.move(screenOf({300, 0}));
    run.step();
    run.move(screenOf({0, 0}));
    run.step();
    run.release(screenOf({0, 0}));
    run.step();
    // The press brings enter and down, the move away exit, the move back enter, and the release up
    // and click. The last exit comes although the pointer never moved off: letting go also ends
    // the hover. Leaving and returning while pressed does not lose the click.
    EXPECT_EQ(p->log,
              (std::vector<std::string>{"enter", "down", "exit", "enter", "up", "click", "exit"}));
}

TEST_F(UiTest, RaycastHitsTheTopmostTargetAndSkipsWhatDoesNotBlock) {
    Image* back = imageBox("back", {0, 0}, {400, 400});
    // Both images share a parent, and the one created later is on top.
    Image* front = imageBox("front", {0, 0}, {100, 100});
    Vec2 c = screenOf({0, 0});
    EventSystem& es = EventSystem::get();
    EXPECT_EQ(es.raycast(c), front);
    // 150 is beyond the front image's half width of 50 but within the back's 200; 300 is outside
    // both.
    EXPECT_EQ(es.raycast(screenOf({150, 0})), back);
    EXPECT_EQ(es.raycast(screenOf({300, 0})), nullptr);

    front->raycastTarget = false;
    EXPECT_EQ(es.raycast(c), back);
    front->raycastTarget = true;

    auto* group = front->gameObject()->addComponent<CanvasGroup>();
    // The group lets the ray pass through its own object, and the search goes on to what lies
    // behind instead of ending with nothing.
    group->blocksRaycasts = false;
    EXPECT_EQ(es.raycast(c), back);
    group->blocksRaycasts = true;
    EXPECT_EQ(es.raycast(c), front);

    // A canvas with a higher sorting order is on top, whatever the hierarchy says.
    GameObject* c2 = GameObject::create("Canvas2");
    auto* cv2 = c2->addComponent<Canvas>();
    Image* other = imageBox("other", {0, 0}, {50, 50}, c2);
    EXPECT_EQ(es.raycast(c), other);
    // Up to here the second canvas was on top without any order being set on it. At -1 against 0
    // it drops behind the first, although its image still covers the point.
    cv2->sortingOrder = -1;
    canvas->getComponent<Canvas>()->sortingOrder = 0;
    EXPECT_EQ(es.raycast(c), front);

    // Rotated and scaled targets are hit in their own space.
    front->transform().setLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(es.raycast(screenOf({60, 0})), front);  // corner of the rotated square reaches 70
    // (45, 45) lies inside the unrotated square, but about 64 from the centre towards a side that
    // after the turn is only 50 away. A test against the upright bounds would wrongly report a
    // hit.
    EXPECT_EQ(es.raycast(screenOf({45, 45})), back);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    Image* img = imageBox("Toggle", {0, 0}, {100, 100});
    GameObject* check = box("Checkmark", {0, 0}, {50, 50}, img->gameObject());
    auto* toggle = img->gameObject()->addComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.add([&](bool v) { seen.push_back(v); });
    // A toggle starts switched on, and this first state raises no event: the list below holds the
    // two taps only.
    EXPECT_TRUE(toggle->isOn());
    run.tap(screenOf({0, 0}));
    run.step();
    EXPECT_FALSE(toggle->isOn());
    // The graphic is shown and hidden by switching its whole object on and off.
    EXPECT_FALSE(check->activeSelf());
    run.tap(screenOf({0, 0}));
    run.step();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    toggle->setIsOn(true);  // unchanged: no event
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(UiTest, CanvasGroupAlphaFadesEverythingBelowAndCanvasDrawsOverSprites) {
    Image* img = imageBox("panel", {0, 0}, {100, 100});
    img->color = {1, 0, 0, 1};
    SpriteRenderer* s = spriteAt("white_square", {0, 0}, 10, "sprite");
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(255, 255, 255)) << "sorting order 10 over the canvas at 0";
    canvas->getComponent<Canvas>()->sortingOrder = 20;
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(255, 0, 0));
    // The sprite now lies under the panel and would shine through once that is half transparent,
    // giving a pale red instead of (128, 0, 0).
    s->setEnabled(false);
    auto* group = canvas->addComponent<CanvasGroup>();
    // Set on the canvas, yet it has to reach the panel below it. Half of 255 over the black
    // background rounds to 128.
    group->setAlpha(0.5f);
    grab();
    EXPECT_THAT(at(512, 307), IsRgb(128, 0, 0));
}

TEST_F(UiTest, ImageNativeSizeIsThePicturesSize) {
    // Starts at 10 x 10, so that the size checked below can only come from setNativeSize.
    Image* img = imageBox("pic", {0, 0}, {10, 10});
    img->sprite = Resources::load<Sprite>("red_blue");
    img->setNativeSize();
    // On a canvas one picture pixel is one unit, unlike Sprite::size(), which counts 100 pixels to
    // the unit.
    EXPECT_EQ(img->getComponent<RectTransform>()->size(), Vec2(100, 50));
    grab();
    EXPECT_THAT(at(480, 307), IsRgb(255, 0, 0));
    EXPECT_THAT(at(540, 307), IsRgb(0, 0, 255));
}

}  // namespace
}  // namespace lw::test

namespace lw::test {
namespace {

TEST_F(UiTest, OutlineDrawsOffsetCopiesUnderTheGraphic) {
    Image* img = imageBox("panel", {0, 0}, {100, 100});
    img->color = {1, 1, 1, 1};
    auto* outline = img->gameObject()->addComponent<Outline>();
    outline->effectColor = {1, 0, 0, 1};
    // The signs do not pick a direction: the checks below find the outline on the left and right
    // as well as on top.
    outline->effectDistance = {4, -4};
    grab();
    // The image covers screen 462..562; the outline reaches 4 pixels further on every side.
    EXPECT_THAT(at(512, 307), IsRgb(255, 255, 255));
    EXPECT_THAT(at(460, 307), IsRgb(255, 0, 0));
    EXPECT_THAT(at(564, 307), IsRgb(255, 0, 0));
    EXPECT_THAT(at(512, 255), IsRgb(255, 0, 0));
    // The outline ends at 462 - 4 = 458, so 455 is already background, while 460 above is inside
    // it.
    EXPECT_THAT(at(455, 307), IsRgb(0, 0, 0));
    outline->setEnabled(false);
    grab();
    EXPECT_THAT(at(460, 307), IsRgb(0, 0, 0));
}

TEST_F(UiTest, PressedButtonTintsItsTargetGraphic) {
    Image* img = imageBox("Button", {0, 0}, {200, 100});
    auto* button = img->gameObject()->addComponent<Button>();
    run.step();
    // White leaves the image's own colour as it is, so it stands for "no tint".
    EXPECT_EQ(img->stateTint(), Color::white());
    run.press(screenOf({0, 0}));
    run.step();
    EXPECT_LT(img->stateTint().r, 1.0f);
    run.move(screenOf({300, 0}));
    run.step();
    // The tint shows whether letting go now would click, so it goes away while the pointer is off
    // the button even though the press goes on.
    EXPECT_EQ(img->stateTint(), Color::white()) << "pressed but outside";
    // Ends the press before the button is disabled, so the last check sees the disabled tint
    // alone. That one lowers alpha, where the pressed tint lowers red.
    run.release(screenOf({300, 0}));
    run.step();
    button->interactable = false;
    run.step();
    EXPECT_LT(img->stateTint().a, 1.0f) << "not interactable";
}

}  // namespace
}  // namespace lw::test

namespace lw::test {
namespace {

TEST_F(UiTest, CanvasCoversItsWorldCamera) {
    GameObject* camObj = GameObject::create("GameCamera");
    auto* cam = camObj->addComponent<Camera>();
    cam->orthographicSize = 614;  // twice the default: the canvas is twice as large
    camObj->transform().setLocalPosition({300, 0, -10});
    auto* cv = canvas->getComponent<Canvas>();
    cv->setWorldCamera(cam);
    run.step();
    // orthographicSize is half the height seen: 2 * 614 = 1228, and the screen's 1024 : 614 shape
    // makes the width 2048.
    EXPECT_EQ(cv->rect().size(), Vec2(2048, 1228));
    // The canvas is centred on the camera, so it follows the camera's x of 300.
    EXPECT_FLOAT_EQ(canvas->transform().position().x, 300);
}

}  // namespace
}  // namespace lw::test
