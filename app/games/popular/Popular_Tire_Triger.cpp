#include "app/games/popular/Popular_Tire_Triger.h"

#include "app/games/popular/GamePopularTire.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Popular_Tire_Triger);

GamePopularTire* Popular_Tire_Triger::game() const {
    return static_cast<GamePopularTire*>(gamePopularTire.get());
}

void Popular_Tire_Triger::onTriggerEnter2D(Collider2D& other) {
    GamePopularTire* g = game();
    GameObject* parent = other.gameObject()->parent();
    if (!g || !parent || parent->name().find("Hero") == std::string::npos) return;
    // A touch after the drive-in (the challenger spinning away past the hero) must not hook it
    // again: that would stop the kick in mid-air and the hero's cheering with it.
    if (!g->isEntering(gameObject())) return;
    if (auto* box = getComponent<BoxCollider2D>()) box->setEnabled(false);
    if (auto* rb = getComponent<Rigidbody2D>()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    g->carCollision();
}

}  // namespace lw::app
