// The spellings of the rescue characters, and every value outside 0..2 read as Dunmo.
#include <gtest/gtest.h>

#include "app/games/rescue/Rescue_Type.h"

namespace lw::app {
namespace {

TEST(RescueType, SpellingsAndUnknownValuesAsDunmo) {
    struct Case {
        int32_t value;
        const char* child;
        const char* key;
        int sticker;
    } cases[] = {{0, "Tarvo", "tarvo", 0}, {1, "Skeen", "skeen", 1}, {2, "Corra", "corra", 2},
                 {3, "Dunmo", "dunmo", 3}, {7, "Dunmo", "dunmo", 3}, {-1, "Dunmo", "dunmo", 3}};
    for (const Case& c : cases) {
        const auto t = static_cast<Rescue_Type>(c.value);
        EXPECT_EQ(rescueChildName(t), c.child) << c.value;
        EXPECT_EQ(rescueKey(t), c.key) << c.value;
        EXPECT_EQ(rescueStickerIndex(t), c.sticker) << c.value;
    }
}

}  // namespace
}  // namespace lw::app
