#pragma once
// On every fish of the fish catch: it is "bad" while a sea creature swims against it and "good"
// again when the creature has gone by.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsListener.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

class Popular_Fish_Triger : public Component, public PhysicsListener {
    LW_COMPONENT(Popular_Fish_Triger, Component)
public:
    static void fields(Fields<Popular_Fish_Triger>&) {}

    void onTriggerEnter2D(Collider2D& other) override;
    void onTriggerExit2D(Collider2D& other) override;
};

}  // namespace lw::app
