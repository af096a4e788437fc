#pragma once
// What the bot's play-throughs of one program run showed: the cards in award order, the endings
// with every slot filled, and whether the game's templates came from the language's folder.
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace lw::testing {

struct PlayThroughs {
    std::vector<int> cards;
    int fullEndings = 0;
    bool usedFolder = false;
};

/// Reads `r`'s events; `folder` is the game's resource folder of the language
/// ("Game/Rescue_En/RescueCliff"), `slots` the host's card slots.
inline PlayThroughs playThroughs(const ProgramRun& r, const std::string& folder, int slots) {
    PlayThroughs p;
    for (const auto& e : r.events) {
        if (e["kind"] == "card") p.cards.push_back(e["index"].get<int>());
        if (e["kind"] == "autoplay" && e["action"] == "ending" && e["cards"] == slots)
            ++p.fullEndings;
        if (e["kind"] == "log" && e["text"].get<std::string>().find(folder) != std::string::npos)
            p.usedFolder = true;
    }
    return p;
}

/// Whether the bot reported `action` ("menu", "consent") anywhere in `r`'s events.
inline bool botDid(const ProgramRun& r, const std::string& action) {
    for (const auto& e : r.events)
        if (e["kind"] == "autoplay" && e["action"] == action) return true;
    return false;
}

}  // namespace lw::testing
