#include "app/core/GameLines.h"

namespace lw::app {

namespace {

// The menu column of the rows.
struct MenuDecoration {
    bool character;
    bool movingBg;
};
constexpr MenuDecoration MENU_NONE{false, false};
constexpr MenuDecoration MENU_CHARACTER{true, false};
constexpr MenuDecoration MENU_MOVING{true, true};

// The rows of GameLines.inc; an edition's package identifier is its build setting's value (the
// row's package is that setting's default, read by CMake).
#define LW_LINE(subject, name, category, edition, opening, ending, menu) \
    {subject, name, category, edition, opening, ending, menu.character, menu.movingBg},
#define GAME_LINE(subject, name, category, opening, ending, menu) \
    LW_LINE(subject, name, category, nullptr, opening, ending, menu)
#define EDITION_LINE(subject, name, category, opening, ending, menu, package) \
    LW_LINE(subject, name, category, LW_EDITION_PACKAGE_##subject, opening, ending, menu)
constexpr GameLine kGameLines[] = {
#include "app/core/GameLines.inc"
};
#undef GAME_LINE
#undef EDITION_LINE
#undef LW_LINE

// The music of names outside the table, by the category their name starts with.
struct CategoryMusic {
    std::string_view prefix;
    const char* opening;
    const char* ending;
};
constexpr CategoryMusic kCategoryMusic[] = {
    {"Rescue", "bgm_chase", "bgm_intro"}, {"Repair", "bgm_idea", "bgm_intro"},
    {"Popular", "bgm_sweet", "bgm_end"},  {"Habit", "bgm_vivid", "bgm_intro"},
    {"Color", "bgm_play", "bgm_intro"},   {"Job", "bgm_chase", "bgm_intro"},
};

// "RescueFire" starts with the category "Rescue"; "Rescue" and "Rescuers" do not.
bool startsWithCategory(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
           name[prefix.size()] >= 'A' && name[prefix.size()] <= 'Z';
}

}  // namespace

std::span<const GameLine> GameLines::all() {
    return kGameLines;
}

const GameLine* GameLines::bySubject(int subject) {
    for (const GameLine& l : kGameLines) {
        if (l.subject == subject) return &l;
    }
    return nullptr;
}

const GameLine* GameLines::byName(std::string_view gameName) {
    for (const GameLine& l : kGameLines) {
        if (gameName == l.gameName) return &l;
    }
    return nullptr;
}

const GameLine* GameLines::byEditionPackage(std::string_view packageId) {
    for (const GameLine& l : kGameLines) {
        if (l.editionPackage && packageId == l.editionPackage) return &l;
    }
    return nullptr;
}

std::string GameLines::musicOf(std::string_view gameName, bool isOpening) {
    if (const GameLine* l = byName(gameName)) return isOpening ? l->openingMusic : l->endingMusic;
    for (const CategoryMusic& c : kCategoryMusic) {
        if (startsWithCategory(gameName, c.prefix)) return isOpening ? c.opening : c.ending;
    }
    return "";
}

}  // namespace lw::app
