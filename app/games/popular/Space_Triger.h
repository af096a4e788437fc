#pragma once
// On the space ship and on each enemy: what touches the ship is switched off; what touches an
// enemy (a beam, or an item flying by) is a hit, unless it is a missile.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GamePopularSpace;

class Space_Triger : public Component, public PhysicsListener {
    LW_COMPONENT(Space_Triger, Component)
public:
    /// Set by the game when it makes the ship or the enemy.
    Handle<GamePopularSpace> gamePopularSpace;

    static void fields(Fields<Space_Triger>&) {}

    void onTriggerEnter2D(Collider2D& col) override;
};

}  // namespace lw::app
