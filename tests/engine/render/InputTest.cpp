/*
 * Drives input through three layers: single SDL events translated into engine events, gestures
 * scripted frame by frame, and a quit event taken from SDL's own queue by an open window. The
 * translation test calls the source directly and collects results in a vector, so it needs no
 * window. The scripted test reads the state of the shared Input after each step of a
 * HeadlessRunner, so its checks depend on the exact number of frames run before them.
 */
#include <gmock/gmock.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/RenderTestUtil.h"

namespace lw::test {
namespace {

using K = InputEvent::Kind;

// All fingers share one touch device, so the finger id alone tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    return e;
}

SDL_Event mouse(Uint32 type, Uint32 which) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    return e;
}

SDL_Event key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

TEST(SdlInputSourceTest, TranslatesMouseFingersAndKeys) {
    SdlInputSource src(nullptr);
    std::vector<InputEvent> out;
    src.translate(mouse(SDL_MOUSEBUTTONDOWN, 0), out);
    src.translate(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID), out);  // a touch's mouse copy
    // SDL can repeat a touch as a mouse event marked SDL_TOUCH_MOUSEID; letting it through would
    // press twice for one touch.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, K::PointerDown);
    EXPECT_EQ(out[0].position, Vec2(10, 20));

    out.clear();
    // The first finger is pointer 0, the second 1; a finger put down after the first lifts takes 0.
    src.translate(finger(SDL_FINGERDOWN, 77), out);
    src.translate(finger(SDL_FINGERDOWN, 88), out);
    src.translate(finger(SDL_FINGERUP, 77), out);
    src.translate(finger(SDL_FINGERDOWN, 99), out);
    src.translate(finger(SDL_FINGERMOTION, 88), out);
    std::vector<std::pair<K, int>> got;
    for (auto& e : out)
        got.emplace_back(e.kind, e.pointerId);
    // Finger 88 keeps pointer 1 for its move, although the lower number was freed and taken again
    // in between.
    EXPECT_EQ(got, (std::vector<std::pair<K, int>>{{K::PointerDown, 0},
                                                   {K::PointerDown, 1},
                                                   {K::PointerUp, 0},
                                                   {K::PointerDown, 0},
                                                   {K::PointerMove, 1}}));

    out.clear();
    src.translate(key(SDLK_ESCAPE), out);
    src.translate(key(SDLK_AC_BACK), out);
    src.translate(key(SDLK_a), out);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    src.translate(quit, out);
    // Four events give three: the letter key yields nothing, while escape and the back key yield
    // the same kind.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, K::Back);
    EXPECT_EQ(out[1].kind, K::Back);
    EXPECT_EQ(out[2].kind, K::Quit);
}

TEST(ScriptedInputTest, FeedsInputFrameByFrame) {
    HeadlessRunner run;
    ScriptedInput script;
    Input& in = Input::get();
    in.addSource(&script);
    // Three moves of 10 units: the press shows after frame 1, x = 10 after frame 2, x = 30 after
    // frame 4, and the release only after frame 5, together with the back key.
    script.drag({0, 0}, {30, 0}, 3);
    script.back();

    run.step();
    ASSERT_NE(in.pressedPointer(), nullptr);
    EXPECT_EQ(in.pressedPointer()->position, Vec2(0, 0));
    run.step();
    EXPECT_TRUE(in.pointer(0)->held);
    EXPECT_EQ(in.pointer(0)->position, Vec2(10, 0));
    run.runFrames(2);
    EXPECT_EQ(in.pointer(0)->position, Vec2(30, 0));
    EXPECT_FALSE(in.pointer(0)->released);
    run.step();
    EXPECT_TRUE(in.pointer(0)->released);
    EXPECT_TRUE(in.backReleased());
    EXPECT_TRUE(script.done());

    // Written later, a script starts at the next frame.
    run.runFrames(5);
    script.tap({5, 5});
    run.step();
    EXPECT_TRUE(in.pointer(0)->pressed);
    EXPECT_FALSE(in.pointer(0)->released);
    run.step();
    EXPECT_TRUE(in.pointer(0)->released);
    // Input was given a pointer to this local, so it has to be taken out before the script goes
    // out of scope.
    in.removeSource(&script);
}

TEST_F(RenderTest, WindowOpensRunsFramesAndQuitsOnClose) {
    // The fallback to "" is needed because a std::string cannot be built from the null that an
    // unset variable gives.
    if (std::string(SDL_getenv("SDL_VIDEODRIVER") ? SDL_getenv("SDL_VIDEODRIVER") : "") !=
        "dummy") {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
    }
    ASSERT_TRUE(
        renderer().openWindow({.title = "test", .width = 640, .height = 384, .vsync = false}));
    EXPECT_TRUE(renderer().windowed());
    EXPECT_EQ(renderer().screenSize(), Vec2(640, 384));
    spriteAt("white_square", {0, 0});
    run.step();
    grab();
    // 384 pixels for 614 units: the 64-unit square is 40 pixels wide around (320, 192).
    EXPECT_THAT(at(320, 192), IsRgb(255, 255, 255));
    // 64 * 384 / 614 is about 40, so the square ends near x = 340 and 345 is just outside.
    EXPECT_THAT(at(345, 192), IsRgb(0, 0, 0));
    EXPECT_FALSE(renderer().shouldQuit());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue; the next step picks it up from there.
    SDL_PushEvent(&quit);
    run.step();
    EXPECT_TRUE(renderer().shouldQuit());
}

}  // namespace
}  // namespace lw::test
