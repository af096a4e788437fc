#pragma once
// A ten-frame flip-book that plays once and removes its object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Effect : public Component {
    LW_COMPONENT(Effect, Component)
public:
    static constexpr int kFrameCount = 10;
    static constexpr float kFrameSeconds = 0.05f;
    static constexpr float kScale = 120;
    static constexpr int kSortingOrder = 1000;

    std::vector<std::shared_ptr<Sprite>> sprite;
    static void fields(Fields<Effect>& f) { f("sprite", &Effect::sprite); }

    float _time = 0;
    int _idx = 0;
    Handle<SpriteRenderer> _spriteRenderer;
    bool _isPlay = false;

    void awake() override;
    void update() override;

    /// Places the picture at `position` (local).
    void setPosition(Vec2 position);
    /// Starts the flip-book.
    void playEffect();

private:
    int lastFrame() const;
};

}  // namespace lw::app
