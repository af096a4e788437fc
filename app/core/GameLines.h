#pragma once
// The one table of game lines: per line its subject, game name, category, the edition that plays
// it, its music and how the main menu decorates it. The rows are in app/core/GameLines.inc.
//
//   const GameLine* line = GameLines::bySubject(util->gameSubject);
//   if (line && line->menuCharacter) ...
#include <span>
#include <string>
#include <string_view>

namespace lw::app {

struct GameLine {
    int subject = 0;
    const char* gameName = "";
    /// The resource folder under "Game/" ("_En" is added for English).
    const char* category = "";
    /// The package identifier of the edition that plays this line (the build setting
    /// LW_EDITION_PACKAGE_<subject>); null when no edition does.
    const char* editionPackage = nullptr;
    /// Names under "Sound/Bgm/" of the opening's and the ending's music.
    const char* openingMusic = "";
    const char* endingMusic = "";
    /// The menu shows the line's animated character ("Spine/<subject>").
    bool menuCharacter = false;
    /// The menu scrolls the line's background ("Bg/<subject>" and "Bg/<subject>-1").
    bool movingMenuBg = false;
};

class GameLines {
public:
    /// Every line, in the order of the table's rows.
    static std::span<const GameLine> all();
    /// The line of `subject`; null for a subject no line has.
    static const GameLine* bySubject(int subject);
    /// The line named `gameName`; null for an unknown name.
    static const GameLine* byName(std::string_view gameName);
    /// The first line, in row order, whose edition has the package identifier `packageId`.
    static const GameLine* byEditionPackage(std::string_view packageId);
    /// The music name (under "Sound/Bgm/") of the opening or the ending of `gameName`: its row's,
    /// else that of its category prefix (a name such as "RescueFire" of a line this app does not
    /// carry), else "".
    static std::string musicOf(std::string_view gameName, bool isOpening);
};

}  // namespace lw::app
