#pragma once
// The four rescue characters and the two spellings by which their scene objects and sounds are
// found.
#include <cstdint>
#include <string>

#include "engine/resources/ComponentRegistry.h"

namespace lw::app {

enum class Rescue_Type : int32_t { Tarvo = 0, Skeen = 1, Corra = 2, Dunmo = 3 };

/// The value as the rescue steps read it: anything but 0, 1 or 2 is Dunmo.
inline Rescue_Type normalizedRescueType(Rescue_Type t) {
    switch (static_cast<int32_t>(t)) {
        case 0:
            return Rescue_Type::Tarvo;
        case 1:
            return Rescue_Type::Skeen;
        case 2:
            return Rescue_Type::Corra;
        default:
            return Rescue_Type::Dunmo;
    }
}

/// The child name in the change template ("Tarvo", "Skeen", "Corra", "Dunmo").
inline std::string rescueChildName(Rescue_Type t) {
    switch (normalizedRescueType(t)) {
        case Rescue_Type::Tarvo:
            return "Tarvo";
        case Rescue_Type::Skeen:
            return "Skeen";
        case Rescue_Type::Corra:
            return "Corra";
        default:
            return "Dunmo";
    }
}

/// The key in the sticker template ("tarvo", "skeen", "corra", "dunmo").
inline std::string rescueKey(Rescue_Type t) {
    switch (normalizedRescueType(t)) {
        case Rescue_Type::Tarvo:
            return "tarvo";
        case Rescue_Type::Skeen:
            return "skeen";
        case Rescue_Type::Corra:
            return "corra";
        default:
            return "dunmo";
    }
}

/// The sticker index of a character: its value, Dunmo for anything else.
inline int rescueStickerIndex(Rescue_Type t) {
    return static_cast<int>(normalizedRescueType(t));
}

}  // namespace lw::app

LW_ENUM_NAMES(lw::app::Rescue_Type, {"Tarvo", lw::app::Rescue_Type::Tarvo},
              {"Skeen", lw::app::Rescue_Type::Skeen}, {"Corra", lw::app::Rescue_Type::Corra},
              {"Dunmo", lw::app::Rescue_Type::Dunmo});
