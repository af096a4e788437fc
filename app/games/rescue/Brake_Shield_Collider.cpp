/*
 * Compares the object that was hit with wickitBody and calls corraCollision() on a match; while
 * either handle yields null, collisions do nothing.
 */
#include "app/games/rescue/Brake_Shield_Collider.h"

#include "app/games/rescue/GameRescueBrake.h"
#include "engine/core/GameObject.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Brake_Shield_Collider);

void Brake_Shield_Collider::onCollisionEnter2D(const Collision2D& collision) {
    auto* game = static_cast<GameRescueBrake*>(gameBrake.get());
    GameObject* body = wickitBody.get();
    if (game && body && collision.gameObject == body) game->corraCollision();
}

}  // namespace lw::app
