/*
 * Adds a click listener that looks up Util when tapped; an unset button handle is skipped.
 */
#include "app/menu/PopupSetting.h"

#include "app/core/Util.h"
#include "engine/render/ui/Button.h"

namespace lw::app {

LW_REGISTER_COMPONENT(PopupSetting);

void PopupSetting::start() {
    if (Button* b = privacyBtn.get()) b->onClick.add([] { Util::getInstance()->privacy_call(); });
}

}  // namespace lw::app
