/*
 * Replaces the panel's local scale with Util's screen scale, once, on awake.
 */
#include "app/widgets/MyPanel.h"

#include "app/core/Util.h"
#include "engine/core/GameObject.h"

namespace lw::app {

LW_REGISTER_COMPONENT(MyPanel);

void MyPanel::awake() {
    transform().setLocalScale(Util::getScreenScale());
}

}  // namespace lw::app
