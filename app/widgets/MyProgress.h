#pragma once
// A progress bar: a stencil the size of the bar slides over it, and the bar shows only where the
// stencil covers it. 0 % puts the stencil just beside the bar, 100 % right over it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

enum class MyProgressType { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3, NONE = 4 };

}  // namespace lw::app

LW_ENUM_NAMES(lw::app::MyProgressType, {"LEFT", lw::app::MyProgressType::LEFT},
              {"RIGHT", lw::app::MyProgressType::RIGHT}, {"TOP", lw::app::MyProgressType::TOP},
              {"BOTTOM", lw::app::MyProgressType::BOTTOM}, {"NONE", lw::app::MyProgressType::NONE});

namespace lw::app {

class MyProgress : public Component {
    LW_COMPONENT(MyProgress, Component)
public:
    static constexpr const char* kObjMaterial = "Materials/stencil_darw_in_mask2";
    static constexpr const char* kStencilMaterial = "Materials/stencil_mask2";

    std::shared_ptr<Material> objMaterial;
    std::shared_ptr<Material> stencilMaterial;
    std::shared_ptr<Sprite> stencilSpr;
    MyProgressType _type = MyProgressType::NONE;
    static void fields(Fields<MyProgress>& f) {
        f("objMaterial", &MyProgress::objMaterial)("stencilMaterial", &MyProgress::stencilMaterial)(
            "stencilSpr", &MyProgress::stencilSpr)("_type", &MyProgress::_type);
    }

    Handle<SpriteRenderer> _renderer;
    Handle<SpriteRenderer> _stencil;
    Vec2 _rendererSize{0, 0};
    static int staticTweenId;
    int _tweenId = 0;

    void awake() override;

    /// Sets the direction and shows `firstPercentage` at once.
    void setType(MyProgressType type, float firstPercentage);
    /// Slides the stencil to show `percentage` (0..100) over `duration` seconds.
    void progressTo(float percentage, float duration);
    /// Stops the slide where it is.
    void stopProgress();
    /// The shown part, 0..100 (0 for NONE).
    float getPercentage() const;
    /// The stencil's local position at which the bar shows nothing.
    Vec2 getClearPosition() const;

private:
    GameObject* stencilObject() const;
};

}  // namespace lw::app
