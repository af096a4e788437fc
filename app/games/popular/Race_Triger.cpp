/*
 * Passes a racer collider's contacts to the race, leaving out those with objects named "1" or "2".
 */
#include "app/games/popular/Race_Triger.h"

#include "app/games/popular/GamePopularRace.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Race_Triger);

void Race_Triger::onTriggerEnter2D(Collider2D& col) {
    GamePopularRace* race = gamePopularRace.get();
    const std::string& other = col.gameObject()->name();
    // The racer's own two colliders overlap each other.
    if (!race || other == "1" || other == "2") return;
    // The flag is false for collider "2" and true for any other name.
    race->itemTrigerCallBack(&col, gameObject()->name() != "2");
}

}  // namespace lw::app
