#pragma once
// The language a run starts in, decided in one place for the splash and for a game opened
// directly (--game).
#include <string_view>

namespace lw::app {

/// The value of Util.is_korean a run starts with (1 = Korean, 0 = English): `requested` ("ko" or
/// anything else, the --lang of a game opened directly) when given; else the stored "is_korean"
/// as it stands (only 1 means Korean); else 1 when the system language is Korean, else 0.
int resolveLanguage(std::string_view requested = {});

}  // namespace lw::app
