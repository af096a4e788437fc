#pragma once
// The workbench, for QA: the three repair steps the workshop does not play, one after the other
// as the workshop plays its steps: new tires for Tarvo (0), Dunmo's nuts turned with the
// spanner (1) and dusty Pipsa sprayed clean (2). A card for each, 0 to 2, then the ending.
#include "app/games/repair/RepairGame.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GameRepairExtra : public RepairGame {
    LW_COMPONENT(GameRepairExtra, RepairGame)
public:
    static constexpr int kTireStep = 0;
    static constexpr int kWrenchStep = 1;
    static constexpr int kSprayStep = 2;

    static void fields(Fields<GameRepairExtra>& f) {
        f("soundObject", &GameRepairExtra::soundObject)("panel", &GameRepairExtra::panel)(
            "gameObjTemplateList", &GameRepairExtra::gameObjTemplateList);
    }

    void awake() override;
    void startGame() override { initGame(); }
};

}  // namespace lw::app
