#pragma once
// Sparkles: twinkles lighting up across an area, or sparks bursting out of a point. The object
// destroys itself when every particle is done.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DesignSize.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"

namespace lw::app {

class BlingBling : public Component {
    LW_COMPONENT(BlingBling, Component)
public:
    static constexpr int kTypeTwinkle = 1;
    static constexpr int kTypeSpark = 2;
    static constexpr const char* kBlingPath = "default/Prefabs/bling";
    static constexpr const char* kTwinklePath = "default/Prefabs/twinkle";

    std::shared_ptr<const Template> _blingTemplate;
    std::shared_ptr<const Template> _twinkleTemplate;

    /// Above the game pictures it celebrates.
    static constexpr int kOrder = 1000;
    /// A celebration covers this share of the screen, its twinkles at this scale.
    static constexpr float kCelebrateArea = 0.9f;
    static constexpr float kCelebrateScale = 1.3f;

    /// A new "bling" object under `parent` playing the effect at once (see playBlingBling).
    static BlingBling* spawn(GameObject* parent, Vec2 position, Vec2 size, int type,
                             int orderInLayer = kOrder, float scaleVal = 1, float delay = 0,
                             float cntVal = 1);
    /// Sparks bursting out of `position` (local to `parent`) over `size`.
    static BlingBling* spark(GameObject* parent, Vec2 position, Vec2 size) {
        return spawn(parent, position, size, kTypeSpark);
    }
    /// Big twinkles over most of the screen, for a rescue or a finished task; `parent`'s origin
    /// is the design area's bottom left.
    static BlingBling* celebrate(GameObject* parent);

    void awake() override;

    /// Starts the effect at `position` (local to the parent) over `size`; see the .cpp for types.
    void playBlingBling(Vec2 position, Vec2 size, int type, int orderInLayer, float scaleVal,
                        float delay, float cntVal);
    /// Sets the object's local scale to (scale, scale).
    void setLocalScale(float scale);

    /// Particles the effect made (0 before it plays or when it made none).
    int particleCount() const { return _count; }
    int finishedCount() const { return _finished; }

    /// The number of twinkles for an area and count factor.
    static int twinkleCount(Vec2 size, float cntVal);
    /// The number of sparks for a reach and count factor.
    static int sparkCount(Vec2 size, float cntVal);

private:
    void playTwinkles(Vec2 size, int order, float scaleVal, float delay, int n);
    void playSparks(Vec2 size, int order, float scaleVal, int n);
    void particleDone();
    int _count = 0;
    int _finished = 0;
};

}  // namespace lw::app
