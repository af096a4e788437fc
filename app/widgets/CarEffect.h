#pragma once
// A star burst: stars fly out in a ring one after another, turn back and vanish; the object
// removes itself when the last star is gone.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class CarEffect : public Component {
    LW_COMPONENT(CarEffect, Component)
public:
    static constexpr int kDefaultStars = 500;

    std::shared_ptr<Sprite> starSprite;
    int _maxCnt = kDefaultStars;
    int _curCnt = 0;
    static void fields(Fields<CarEffect>& f) {
        f("starSprite", &CarEffect::starSprite)("_maxCnt", &CarEffect::_maxCnt);
    }

    void start() override;
};

}  // namespace lw::app
