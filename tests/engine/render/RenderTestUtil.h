#pragma once
// A headless engine with the test pictures as resource root, and pixel reads of drawn frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::setRoot(LW_TEST_DATA); }
    void TearDown() override { Resources::setRoot("assets"); }

    Renderer& renderer() { return Renderer::get(); }

    /// Draws a frame and keeps its pixels.
    void grab() { ASSERT_TRUE(renderer().capture(_pixels, _w, _h)); }
    /// The pixel at screen (x, y) of the last grab, origin top left.
    Pixel at(int x, int y) const { return _pixels[static_cast<size_t>(y) * _w + x]; }

    /// A sprite object at world `pos`, scale 100 (one picture pixel per design unit).
    SpriteRenderer* spriteAt(const char* path, Vec2 pos, int order = 0, const char* name = "s") {
        GameObject* o = GameObject::create(name);
        o->transform().setLocalPosition({pos, 0});
        o->transform().setLocalScale({100, 100, 1});
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = Resources::load<Sprite>(path);
        r->sortingOrder = order;
        return r;
    }

    HeadlessRunner run;
    std::vector<Pixel> _pixels;
    int _w = 0, _h = 0;
};

MATCHER_P3(IsRgb, r, g, b, "") {
    constexpr int kTolerance = 8;
    return std::abs(arg.r - r) <= kTolerance && std::abs(arg.g - g) <= kTolerance &&
           std::abs(arg.b - b) <= kTolerance;
}

}  // namespace lw::test
