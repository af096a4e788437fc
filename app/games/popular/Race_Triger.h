#pragma once
// On each of the race's racer colliders (Body/1 big, Body/2 small): hands every item that
// touches it to the race, saying which collider it touched.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class GamePopularRace;

class Race_Triger : public Component, public PhysicsListener {
    LW_COMPONENT(Race_Triger, Component)
public:
    /// Set by the race when it makes its racer.
    Handle<GamePopularRace> gamePopularRace;

    static void fields(Fields<Race_Triger>&) {}

    void onTriggerEnter2D(Collider2D& col) override;
};

}  // namespace lw::app
