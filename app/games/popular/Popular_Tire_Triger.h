#pragma once
// On every challenger of the tug of war: when its box first touches the hero while it drives
// in, it stops dead and tells the game to lock bars.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GamePopularTire;

class Popular_Tire_Triger : public Component, public PhysicsListener {
    LW_COMPONENT(Popular_Tire_Triger, Component)
public:
    /// Set by the game when this challenger enters; nothing happens before.
    Handle<Component> gamePopularTire;
    static void fields(Fields<Popular_Tire_Triger>&) {}

    void onTriggerEnter2D(Collider2D& other) override;

    GamePopularTire* game() const;
};

}  // namespace lw::app
