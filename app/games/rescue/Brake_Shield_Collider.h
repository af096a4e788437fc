#pragma once
// On Corra's shield in the brake rescue: Wickit's body bumping into it makes Corra recoil
// (GameRescueBrake::corraCollision). The templates bind no events, so the shield listens itself.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Brake_Shield_Collider : public Component, public PhysicsListener {
    LW_COMPONENT(Brake_Shield_Collider, Component)
public:
    /// The brake game Corra plays in; set by the game.
    Handle<Component> gameBrake;
    /// Wickit's body, the only thing whose bump counts; set by the game.
    Handle<GameObject> wickitBody;

    static void fields(Fields<Brake_Shield_Collider>&) {}

    void onCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace lw::app
