/*
 * Gives the tween tests a running engine and a way to advance it: step() passes frames to the
 * engine, which moves the tweens, and x() reads how far the shared object has come.
 */
#pragma once
// An engine at a fixed 0.1 s frame, one object, and a component with an alpha to fade.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace lw::testing {

class AlphaProbe : public Component {
public:
    float alpha() const { return _alpha; }
    void setAlpha(float a) {
        _alpha = a;
        ++writes;
    }
    int writes = 0;

private:
    float _alpha = 1;
};

class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;
    static constexpr float kTol = 1e-4f;

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.frame(kFrame);
    }
    float x() const { return obj->transform().localPosition().x; }

    // The order matters: the engine is built before the manager is looked up and the object is
    // created.
    Engine engine;
    TweenManager& tweens = TweenManager::current();
    GameObject* obj = GameObject::create("obj");
};

// Failures are reported at the lines in here, so a SCOPED_TRACE in the caller helps to find the
// check.
inline void expectVec(Vec3 actual, Vec3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace lw::testing
