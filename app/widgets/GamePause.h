#pragma once
// The app-wide pause flag as the widgets and games read it.
#include "app/core/Util.h"

namespace lw::app {

/// True while the host's pause panel is open (false before Util exists).
inline bool isGamePaused() {
    Util* u = Util::findInstance();
    return u && u->isPause;
}

}  // namespace lw::app
