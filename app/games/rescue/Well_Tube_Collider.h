#pragma once
// On Corra's tube in the well: the first touch of the tube on anything lets the child's taps
// count (the tube rests on a row of rocks).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GameRescueWell;

class Well_Tube_Collider : public Component, public PhysicsListener {
    LW_COMPONENT(Well_Tube_Collider, Component)
public:
    /// The well game whose taps this tube lets count; set by the game.
    Handle<Component> gameWell;

    static void fields(Fields<Well_Tube_Collider>&) {}

    void onCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace lw::app
