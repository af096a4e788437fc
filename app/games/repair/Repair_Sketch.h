#pragma once
// The tracing: the child traces the lines of a drawing of Tarvo with the embedded tracing game
// while his face giggles under the finger; when the drawing is traced the step ends.
#include "app/games/repair/RepairStep.h"
#include "app/games/reward/SketchGame.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Repair_Sketch : public RepairStep {
    LW_COMPONENT(Repair_Sketch, RepairStep)
public:
    using EndRepairEvent_Sketch = EndRepairEvent;
    enum TweenId { NONE = TweenIdDefault::Repair };
    static constexpr const char* kBackground = "Game/Repair/Common/Sketch/sketch_bg";

    Handle<SketchGame> sketchGame;
    Handle<GameObject> faceSkeleton;
    static void fields(Fields<Repair_Sketch>& f) {
        f("sketchGame", &Repair_Sketch::sketchGame)("faceSkeleton", &Repair_Sketch::faceSkeleton);
    }

    EndRepairEvent_Sketch endRepairEvent_Sketch;

    void awake() override;
    void setRepairGame() override;
    void startGame() override;
    void touchBegan() override;
    void touchEnded() override;
    /// The tracing game's end.
    void endSketchEvent();
    EndRepairEvent& endEvent() override { return endRepairEvent_Sketch; }

private:
    void faceTo(const char* animation);
};

}  // namespace lw::app
