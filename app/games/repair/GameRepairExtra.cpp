/*
 * Sets up three chained repair steps, each of which passes its own card number to awardThenNext
 * when it ends.
 */
#include "app/games/repair/GameRepairExtra.h"

#include "app/audio/SoundManager.h"
#include "app/games/repair/Repair_Spray.h"
#include "app/games/repair/Repair_Tire.h"
#include "app/games/repair/Repair_Wrench.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GameRepairExtra);

namespace {
constexpr const char* kMusic = "Sound/Bgm/bgm_vivid";
}  // namespace

void GameRepairExtra::awake() {
    RepairGame::awake();
    // The music belongs to this step's beforeStart, so awake only registers it; the two later
    // steps leave it alone.
    chainStep<Repair_Tire>(
        kTireStep, {.beforeStart = [] { SoundManager::getInstance()->playBackground(kMusic); },
                    .onEnd = [this] { awardThenNext(0); }});
    chainStep<Repair_Wrench>(kWrenchStep, {.onEnd = [this] { awardThenNext(1); }});
    chainStep<Repair_Spray>(kSprayStep, {.onEnd = [this] { awardThenNext(2); }});
}

}  // namespace lw::app
