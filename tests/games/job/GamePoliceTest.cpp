// The police search with its host, headless: the pixel work of the spot, the grab, the catch,
// the drive, the searchlight, the bot's hooks and what bad pictures do.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PoliceFixture.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {
namespace {

// Checks the police search both as pixels and as play. For the pixels, reference() works out by
// the plain rule what the overlay should hold, overlay() reads what it does hold, and
// differences() counts where the two part. For the play, the pointer drags the spot in design
// coordinates while the tests read the game's flags, scenes and events. Everything here needs
// start(), or load() followed by toGame(), since the overlay belongs to a running scene.
class GamePoliceTest : public PoliceFixture {
protected:
    /// What the overlay must hold after the spot's brush is cut in with its bottom-left corner
    /// at (x0, y0) over the untouched pixels: the plain rule, pixel by pixel.
    std::vector<Pixel> reference(int x0, int y0) const {
        Texture* dark = game->darkTexture();
        // Starts from the untouched pixels, not from the present ones, so a cut that leaves traces
        // of the one before shows up as a difference.
        std::vector<Pixel> out = game->_originDarkPixels;
        auto brush = Resources::load<Texture>("Game/Job/JobPolice/Sprites/mask");
        for (int j = 0; j < brush->height(); ++j) {
            for (int i = 0; i < brush->width(); ++i) {
                const int x = x0 + i, y = y0 + j;
                // Without this skip a pixel left of the overlay would land in another row: with a
                // width of 1024, x = -1 and y = 1 give index 1023, the end of row 0.
                if (x < 0 || y < 0 || x >= dark->width() || y >= dark->height()) continue;
                const uint8_t a = brush->getPixel(i, j).a;
                // Only alpha changes, and only where the brush has some: a brush alpha of 255
                // gives 0, fully lit, 55 gives 200, and 0 leaves the pixel as it was.
                if (a > 0) out[static_cast<size_t>(y) * dark->width() + x].a = 255 - a;
            }
        }
        return out;
    }
    /// The overlay's pixels now, rows bottom to top.
    std::vector<Pixel> overlay() const {
        Texture* dark = game->darkTexture();
        std::vector<Pixel> out;
        dark->readBlock(0, 0, dark->width(), dark->height(), out);
        return out;
    }
    int differences(const std::vector<Pixel>& a, const std::vector<Pixel>& b) const {
        int n = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            n += a[i] == b[i] ? 0 : 1;
        // Missing pixels count as different, so an empty or short read cannot pass as equal: sizes
        // 10 and 8 give at least 2.
        return n + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    }
    /// Grabs the spot where it is and drags it to `to` (design), still held.
    void dragSpotTo(Vec2 to) {
        pointer.press(spotAt());
        pointer.moveTo(to);
    }
    std::vector<std::string> clipsPlayed(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& e : log.events()) {
            if (e["kind"] != "sound") continue;
            const std::string clip = e["clip"].get<std::string>();
            // Keeps just the last character of each matching clip, in the order played, so a clip
            // ending in "warning_2" becomes "2". This works for numbers of one digit.
            if (clip.find(part) != std::string::npos) out.push_back(clip.substr(clip.size() - 1));
        }
        return out;
    }
};

TEST_F(GamePoliceTest, TheFirstSceneIsCutAtTheCentreBlockWhereverTheSpotIs) {
    start();
    EXPECT_EQ(game->_maskSize.x, 244);
    EXPECT_EQ(game->_maskSize.y, 244);
    // The brush is 244 wide and high, so half of it is 122, and a spot in the middle of 1024x614
    // has its corner at 512 - 122 = 390 and 307 - 122 = 185.
    EXPECT_EQ(differences(overlay(), reference(390, 185)), 0);
    EXPECT_GT(game->lastCutCount(), 0);
    Texture* dark = game->darkTexture();
    EXPECT_EQ(dark->getPixel(512, 307).a, 0) << "the middle of the spot is lit";
    EXPECT_EQ(dark->getPixel(100, 100).a, 255) << "the rest stays dark";
    // The thief hides under the dark, not in the first spot.
    const Vec2 t = game->panelPosition(game->thief());
    // The panel position serves directly as a pixel index, as the overlay has one pixel for each
    // unit of the panel.
    EXPECT_EQ(dark->getPixel(static_cast<int>(t.x), static_cast<int>(t.y)).a, 255);
}

// Past each edge only the visible part of the spot is drawn, clipped at 0, 1024 and 614.
TEST_F(GamePoliceTest, ASpotPastAnEdgeDrawsOnlyItsVisiblePart) {
    start();
    struct Case {
        const char* what;
        Vec2 at;
    };
    // All the places are drawn in one scene without a reload, so each case also checks that the
    // cut before it was restored.
    const Case cases[] = {
        {"left", {40, 300}},
        {"bottom", {500, 30}},
        {"right", {1000, 320}},
        {"top", {480, 600}},
        {"bottom left", {0, 0}},
        {"top right", {1024, 614}},
        {"fractions", {121.5f, 122.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->drawMask(c.at);
        // The cast drops the fraction towards zero. In the "fractions" case 121.5 - 122 = -0.5 and
        // 122.7 - 122 = 0.7 both become 0, where rounding down would give -1 for the first. For
        // "left" the corner is at -82, so the first 82 columns of the brush fall outside.
        const int x0 = static_cast<int>(c.at.x - 122);
        const int y0 = static_cast<int>(c.at.y - 122);
        EXPECT_EQ(differences(overlay(), reference(x0, y0)), 0);
        // Nothing is shown in a headless run, so this flag is the sign that the changed pixels are
        // waiting to be uploaded.
        EXPECT_TRUE(game->darkTexture()->pendingUpload());
    }
}

TEST_F(GamePoliceTest, APressGrabsTheSpotOnlyWithin120Units) {
    struct Case {
        float away;
        bool grabs;
    };
    for (const Case c : {Case{119, true}, Case{121, false}}) {
        SCOPED_TRACE(c.away);
        start();
        const Vec2 spot = spotAt();
        pointer.press(spot + Vec2{c.away, 0});
        // The press is off to the side and the move goes straight up, so a change in y can only
        // come from the drag. 60 units are also well over the 10 that a redraw needs.
        pointer.moveTo(spot + Vec2{c.away, 60});
        EXPECT_EQ(game->_isBeginTouch, c.grabs);
        EXPECT_EQ(spotAt().y != spot.y, c.grabs);
        pointer.release();
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

TEST_F(GamePoliceTest, MovesUnderTenUnitsDoNotRedraw) {
    start();
    const Vec2 spot = spotAt();
    pointer.press(spot);
    pointer.moveTo(spot + Vec2{9, 0});
    EXPECT_EQ(spotAt().x, spot.x);
    EXPECT_EQ(differences(overlay(), reference(390, 185)), 0);
    pointer.moveTo(spot + Vec2{11, 0});
    // The spot goes the whole 11 units, although the finger moved only 2 since the last call. The
    // ten units are thus measured from where the spot was last put, and small moves add up.
    EXPECT_EQ(spotAt().x, spot.x + 11);
    EXPECT_EQ(differences(overlay(), reference(static_cast<int>(spot.x + 11 - 122), 185)), 0);
}

TEST_F(GamePoliceTest, TheThiefIsCaughtWithin50Units) {
    struct Case {
        float away;
        bool caught;
    };
    for (const Case c : {Case{49, true}, Case{51, false}}) {
        SCOPED_TRACE(c.away);
        start();
        const Vec2 thief = thiefAt();
        // Comes from the side with more room, so that the stop 200 units away stays on the
        // picture: a thief at 800 is approached from 600, one at 300 from 500.
        const Vec2 dir = thief.x > 512 ? Vec2{-1, 0} : Vec2{1, 0};
        // The stop well outside the catching distance leaves it to the last move, to 49 or 51
        // units, to decide about the catch.
        dragSpotTo(thief + dir * 200);
        pointer.moveTo(thief + dir * c.away);
        // A catch turns input off at once, while the finger is still down, and that is what tells
        // it from a miss.
        EXPECT_EQ(!game->_isTouchEnable, c.caught);
        if (c.caught) {
            EXPECT_EQ(spotAt().x, thief.x) << "the spot lands on the thief";
            auto* s = game->thief()->getComponent<SkeletonAnimation>();
            ASSERT_TRUE(s->state().current(0));
            EXPECT_EQ(s->state().current(0)->animation->name, "2");
        }
        pointer.release();
        GameObject::destroy(host->gameObject());
        GameObject::destroy(game->gameObject());
        run.step();
    }
}

// The catch's release comes while input is off; the next scene's spot must not follow a press
// far from it.
TEST_F(GamePoliceTest, AfterACatchAFarPressDoesNotDragTheNextSpot) {
    start();
    pointer.press(spotAt());
    // One move right onto the thief, with no release: the press has to outlive the catch for this
    // test.
    pointer.moveTo(thiefAt());
    ASSERT_FALSE(game->_isTouchEnable);
    EXPECT_FALSE(game->_isBeginTouch) << "the grab ends with the catch";
    // Still held through the card and the drive.
    pointer.hold(kToCard + kToNextScene);
    ASSERT_TRUE(game->_isTouchEnable);
    ASSERT_EQ(game->_successCnt, 1);
    const Vec2 spot = spotAt();
    // The finger that is still down moves far more than 10 units, so only the missing grab can
    // keep the spot where it is.
    pointer.moveTo(spot + Vec2{200, 100});
    pointer.moveTo(spot + Vec2{210, 120});
    EXPECT_EQ(spotAt().x, spot.x);
    pointer.release();
    pointer.press(spot + Vec2{125, 0});
    pointer.moveTo(spot + Vec2{125, 40});
    EXPECT_EQ(spotAt().y, spot.y) << "no grab beyond 120 in a later scene either";
    pointer.release();
    pointer.press(spot + Vec2{100, 0});
    pointer.moveTo(spot + Vec2{100, 40});
    EXPECT_EQ(spotAt().y, spot.y + 40);
}

TEST_F(GamePoliceTest, PicturesRepeatInOrderAndTheThiefHidesAtOneOfHisPlaces) {
    start();
    // Eight scenes share four pictures, so scene 5 shows picture 5 % 4 = 1 again.
    EXPECT_EQ(game->_bgIdxList, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3}));
    for (int s = 0; s < GamePolice::kSceneCount; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(game->_successCnt, s);
        const int p = s % GamePolice::kPictureCount;
        auto* color = game->scene()->find("colorBG")->getComponent<SpriteRenderer>();
        EXPECT_EQ(color->sprite, game->colorBgSprList[static_cast<size_t>(p)]);
        const Vec2 at = game->panelPosition(game->thief());
        const auto& places = GamePolice::thiefPositions()[static_cast<size_t>(p)];
        EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                [&](Vec2 q) { return (q - at).length() < 0.01f; }))
            << at.x << ", " << at.y;
        // Brings on the next scene, whose number the loop checks first. After the last catch the
        // ending runs instead, and the loop is over.
        catchAndDrive();
    }
    EXPECT_EQ(countEvents("card"), 8u);
}

TEST_F(GamePoliceTest, WarningsRotateOverTheCatches) {
    start();
    // Four catches are the fewest that show the count going back from 3 to 1.
    for (int i = 0; i < 4; ++i)
        catchAndDrive();
    EXPECT_EQ(clipsPlayed("snd_tarvo_warning_"), (std::vector<std::string>{"1", "2", "3", "1"}));
}

// The drive speeds up by 6 a frame to 500 units/s at the fixed frame time; the next scene
// follows one width behind and ends at the origin, searchable, the old one gone.
TEST_F(GamePoliceTest, TheDriveSpeedsUpFrameByFrameAndArrives) {
    start();
    GameObject* prev = game->scene();
    catchThief();
    run.runSeconds(kToCard);
    // Kept as a handle because the scene is destroyed after the drive: the handle then gives null,
    // where the plain pointer would dangle.
    Handle<GameObject> prevHandle = prev->handle();
    while (!game->_isMoveBgEnabled)
        run.step();
    GameObject* next = game->scene();
    EXPECT_NE(prev, next);
    float speed = game->_moveSpeed;
    float lastX = prev->transform().localPosition().x;
    int frames = 0;
    // The limit of 600 frames turns a drive that never arrives into a failed check instead of an
    // endless loop.
    while (game->_isMoveBgEnabled && frames < 600) {
        run.step();
        ++frames;
        // On arrival the speed is already back at 0 and the scenes are in their final places, so
        // the checks for a moving frame do not hold for this one.
        if (!game->_isMoveBgEnabled) break;
        // The last step is cut short at the limit: 498 + 6 goes to 500, not 504.
        EXPECT_FLOAT_EQ(game->_moveSpeed, std::min(speed + 6, 500.0f));
        speed = game->_moveSpeed;
        const float x = prev->transform().localPosition().x;
        EXPECT_LT(x, lastX);
        EXPECT_FLOAT_EQ(next->transform().localPosition().x, x + 1024);
        lastX = x;
    }
    // `speed` still holds the value of the last moving frame, which shows that the drive reached
    // its top speed before it arrived.
    EXPECT_EQ(speed, 500.0f);
    EXPECT_FALSE(game->_isMoveBgEnabled);
    EXPECT_EQ(game->_moveSpeed, 0);
    EXPECT_TRUE(game->_isTouchEnable);
    EXPECT_EQ(next->transform().localPosition().x, 0);
    EXPECT_TRUE(game->spot()->activeSelf());
    EXPECT_TRUE(game->light.get()->activeSelf());
    EXPECT_FALSE(game->light_off.get()->activeSelf());
    run.step();
    EXPECT_FALSE(prevHandle.get()) << "the scene left behind is destroyed";
    EXPECT_EQ(differences(overlay(), reference(390, 185)), 0) << "the new scene's centre cut";
}

TEST_F(GamePoliceTest, TheBeamFollowsBoneNineAndTurnsToTheSpot) {
    start();
    auto* car = game->policeCar.get()->getComponent<SkeletonAnimation>();
    GameObject* beam = game->beamHolder();
    ASSERT_TRUE(car && beam);
    // Several frames, because the bone moves with the car's animation and the beam has to follow
    // it in each.
    for (int i = 0; i < 10; ++i) {
        run.step();
        const Vec2 bone = car->bonePosition("9");
        const Vec3 at = beam->transform().localPosition();
        // The bone is given in skeleton units, 100 pixels each, and the beam sits at a fixed
        // offset from it: a bone at x = 1 puts the beam at 236.6.
        EXPECT_NEAR(at.x, bone.x * 100 + 136.6f, 0.01f);
        EXPECT_NEAR(at.y, bone.y * 100 + 186.73f, 0.01f);
    }
    const Vec2 to = spotAt() + Vec2{150, 100};
    dragSpotTo(to);
    const Vec3 l = beam->transform().localPosition();
    // atan2 with x first measures from straight up, clockwise; the negative factor turns that into
    // counter-clockwise degrees, and + 90 measures them from the right. A spot straight to the
    // right gives -90 + 90 - 7 = -7, one straight above gives 83.
    const float angle = std::atan2(to.x - l.x, to.y - l.y) * -57.29578f + 90 - 7;
    EXPECT_NEAR(beam->transform().localEulerAngles().z, angle, 0.5f);
}

TEST_F(GamePoliceTest, TheBotPressesOnTheSpotAndDragsItToTheThief) {
    start();
    Vec2 d;
    ASSERT_TRUE(game->autoplayPress(d));
    EXPECT_LE((d - spotAt()).length(), GamePolice::kGrabRadius);
    pointer.press(d);
    int frames = 0;
    // The bot writes its next finger position into `d` and returns false once there is nothing
    // left to drag. The limit ends the loop if it never catches.
    while (game->autoplayHold(d) && frames < 600) {
        const float step = (d - pointer.position()).length();
        // Steps under 10 units still move the spot, as they add up until the distance from its
        // last place is enough.
        EXPECT_LT(step, 10) << "a child's pace";
        pointer.moveTo(d);
        ++frames;
    }
    EXPECT_FALSE(game->_isTouchEnable) << "caught";
    // A jump straight to the thief would take one frame and pass the other checks.
    EXPECT_GT(frames, 10);
    pointer.release();
    EXPECT_FALSE(game->autoplayPress(d)) << "it waits out the card and the drive";
    run.runSeconds(kToCard + kToNextScene);
    EXPECT_TRUE(game->autoplayPress(d));
}

// An overlay of the wrong size: a warning naming it, cuts only inside it, and the thief is
// still caught by distance.
TEST_F(GamePoliceTest, AWrongSizedOverlayWarnsAndTheGameGoesOn) {
    std::vector<std::string> warnings;
    // The listener writes into the local `warnings`, so it has to be removed before the test ends.
    // It is added before load() so that it hears the scene being built.
    const int listener = Log::addListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    load();
    auto small = Texture::blank(300, 200, true);
    // Opaque all over, so an alpha of 0 can only come from a cut.
    small->fill({10, 20, 40, 255});
    auto sprite = Sprite::fromTexture(small);
    sprite->setPath("Tests/small_overlay");
    // Scene 0 uses picture 0 and is built when the game begins, so the swap has to come before
    // toGame().
    game->darkBgSprList[0] = sprite;
    toGame();
    Log::removeListener(listener);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& w) {
        return w.find("Tests/small_overlay is 300x200, not 1024x614") != std::string::npos;
    }));
    Texture* dark = game->darkTexture();
    ASSERT_TRUE(dark);
    EXPECT_EQ(dark->width(), 300);
    // The centre cut begins at x = 390, beyond the width of 300, so not even the nearest corner is
    // touched.
    EXPECT_EQ(dark->getPixel(299, 199).a, 255) << "the centre block lies outside it";
    game->drawMask({10, 10});
    EXPECT_EQ(dark->getPixel(10, 10).a, 0);
    EXPECT_EQ(dark->getPixel(200, 150).a, 255);
    game->drawMask({290, 190});
    // The block around (290, 190) begins at (168, 68), so it does not cover (10, 10), and that
    // pixel can only be dark again because it was restored.
    EXPECT_EQ(dark->getPixel(10, 10).a, 255) << "restored before the next cut";
    EXPECT_EQ(dark->getPixel(290, 190).a, 0);
    // This cut lies wholly outside, beginning at x = 878, and still the one before it has to be
    // taken back.
    game->drawMask({1000, 600});
    EXPECT_EQ(dark->getPixel(290, 190).a, 255);
    catchThief();
    EXPECT_FALSE(game->_isTouchEnable) << "caught by distance";
    run.runSeconds(kToCard);
    EXPECT_EQ(countEvents("card"), 1u);
}

// The overlays are copies that go with their scenes: a second play-through leaves no more
// textures alive than the first.
TEST_F(GamePoliceTest, OverlayCopiesDieWithTheirScenes) {
    start();
    auto playThrough = [&] {
        for (int s = 0; s < GamePolice::kSceneCount; ++s)
            catchAndDrive();
        run.runSeconds(6);
        ASSERT_TRUE(host->endingBtn.get()->activeSelf());
        host->endingBtnClick();
        run.runSeconds(1.1f);
        toOpening();
        host->openingBtnClick();
        run.runSeconds(kToGame);
    };
    playThrough();
    // Counted after a whole play and not before it, so that textures which the first play loads
    // and keeps are not taken for left-over copies.
    const size_t afterOne = Texture::liveCount();
    playThrough();
    EXPECT_EQ(Texture::liveCount(), afterOne);
    // Eight cards in each of the two plays.
    EXPECT_EQ(countEvents("card"), 16u);
}

}  // namespace
}  // namespace lw::app
