/*
 * A collision sets the game's tubeTouchEnabled while that flag is still off; without a game
 * nothing happens.
 */
#include "app/games/rescue/Well_Tube_Collider.h"

#include "app/games/rescue/GameRescueWell.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Well_Tube_Collider);

void Well_Tube_Collider::onCollisionEnter2D(const Collision2D&) {
    auto* game = static_cast<GameRescueWell*>(gameWell.get());
    if (game && !game->tubeTouchEnabled) game->tubeTouchEnabled = true;
}

}  // namespace lw::app
