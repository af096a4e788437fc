/*
 * Drives an engine one frame at a time from a fixed-step clock, for callers that script input and
 * wait for a condition. The input calls only push events to Input, so a step() must follow before
 * they show an effect.
 */
#include "engine/testing/HeadlessRunner.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/UrlOpener.h"

namespace lw {

HeadlessRunner::HeadlessRunner(float frameTime) : _clock(FrameClock::fixed(frameTime)) {
    // A headless run records the pages it would open instead of starting a browser.
    UrlOpener::setHeadless(true);
    _engine = Engine::currentOrNull();
    // When an engine is already running _owned stays empty, and destroying the runner leaves that
    // engine alone.
    if (!_engine) {
        _owned = std::make_unique<Engine>();
        _engine = _owned.get();
    }
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::step() {
    _engine->frame(_clock.tick(_engine->waitsOnRealTime()));
}

void HeadlessRunner::runFrames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

bool HeadlessRunner::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // This last test sees the result of the final frame, so done() may be called maxFrames + 1
    // times.
    return done();
}

void HeadlessRunner::runSeconds(float seconds) {
    // A part frame counts as a whole one; the slack keeps a quotient like 60.00001 at 60 frames
    // instead of 61.
    int frames = static_cast<int>(std::ceil(seconds / frameTime() - 1e-4f));
    runFrames(frames);
}

void HeadlessRunner::press(Vec2 screen, int pointerId) {
    Input::get().pushPointerDown(pointerId, screen);
}

void HeadlessRunner::move(Vec2 screen, int pointerId) {
    Input::get().pushPointerMove(pointerId, screen);
}

void HeadlessRunner::release(Vec2 screen, int pointerId) {
    Input::get().pushPointerUp(pointerId, screen);
}

void HeadlessRunner::tap(Vec2 screen, int pointerId) {
    press(screen, pointerId);
    step();
    release(screen, pointerId);
}

void HeadlessRunner::back() {
    Input::get().pushBack();
}

GameObject* HeadlessRunner::find(std::string_view path) const {
    return _engine->scenes().find(path);
}

}  // namespace lw
