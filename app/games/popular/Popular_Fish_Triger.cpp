/*
 * Keeps a fish's state in its own object name: touching a creature makes it "bad", parting makes
 * it "good", and "end" is final.
 */
#include "app/games/popular/Popular_Fish_Triger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Popular_Fish_Triger);

namespace {
// A creature is recognised by its parent's name, so an object without a parent is not one.
bool isCreature(const Collider2D& other) {
    const GameObject* parent = other.gameObject()->parent();
    return parent && parent->name() == "Interrupt";
}
}  // namespace

void Popular_Fish_Triger::onTriggerEnter2D(Collider2D& other) {
    // A caught fish keeps its "end" whatever swims past.
    if (isCreature(other) && gameObject()->name() != "end") gameObject()->setName("bad");
}

void Popular_Fish_Triger::onTriggerExit2D(Collider2D& other) {
    if (isCreature(other) && gameObject()->name() != "end") gameObject()->setName("good");
}

}  // namespace lw::app
