/*
 * Sorts contacts by the owner's name: "character" reports an item contact, any other owner a hit.
 */
#include "app/games/popular/Space_Triger.h"

#include "app/games/popular/GamePopularSpace.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace lw::app {

LW_REGISTER_COMPONENT(Space_Triger);

void Space_Triger::onTriggerEnter2D(Collider2D& col) {
    GamePopularSpace* game = gamePopularSpace.get();
    // Contacts that arrive before the handle is set are dropped.
    if (!game) return;
    if (gameObject()->name() == "character") {
        game->spaceItemTrigerCall(&col);
    } else if (col.gameObject()->name() != "missile") {
        game->spaceBimTrigerCall(&col);
    }
}

}  // namespace lw::app
