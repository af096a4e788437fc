#pragma once
// Sparkles: twinkles lighting up across an area, or sparks bursting out of a point. The object
// destroys itself when every particle is done.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
