// The space flight with its host, headless: the hits each enemy takes and its path, one missile at
// a time, the items and what they do, the ship's hits and their end, the beam sounds that stop,
// the ship's bounds, and a flight missing some of its pieces that still plays to its ending.
#include <algorithm>
#include <set>

#include "PopularFixture.h"
#include "app/games/popular/GamePopularSpace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

// Drives the space flight in a headless run and checks it from the inside. A test puts counters
// and flags into a chosen state, calls the game's own handlers directly, lets the clock run on and
// then compares fields, running tweens and logged events. The game has to be brought to play
// first, and an enemy can be hit only once it has flown in. Hits, cards and departures take time
// to finish, so what holds right after a call is checked apart from what holds a second or so
// later.
class GamePopularSpaceTest : public PopularFixture {
protected:
    // Leaves the game in play with touch on, which the tests take as their starting state. An
    // ASSERT in here returns from this helper alone, so the calling test goes on after a failure.
    void start(bool korean = true) {
        space = load<GamePopularSpace>("PopularSpace", korean);
        ASSERT_TRUE(space);
        toPlay();
        ASSERT_TRUE(space->_isTouchEnable);
    }
    /// The first enemy in place, on its path.
    GameObject* enemy() {
        // The wait covers the enemy's arrival. A missing enemy is recorded as a failure and still
        // returned as null, so callers assert on the result before using it.
        run.runSeconds(1.6f);
        GameObject* e = space->_enemyObj.get();
        EXPECT_TRUE(e);
        return e;
    }
    /// A beam-like trigger at `at` for the enemy to count.
    Collider2D* beam(Vec2 at) {
        // A new object for each call makes repeated hits count as separate beams. It hangs under
        // the game's own field object, so `at` is in the field's local coordinates, and the tests
        // pass the collider to the hit handler themselves.
        GameObject* o = GameObject::create("bim", space->_gameObj.get());
        o->transform().setLocalPosition({at.x, at.y, 0});
        auto* c = o->addComponent<BoxCollider2D>();
        c->setTrigger(true);
        return c;
    }
    // Counts sound events whose clip path contains `clip`, so a shared prefix would match several
    // sounds. The comparison with `after` is strict, and the default of -1 lets in everything from
    // time zero on.
    size_t soundsOf(const std::string& clip, double after = -1) {
        size_t n = 0;
        for (const auto& e : log.events()) {
            if (e["kind"] == "sound" && e["t"].get<double>() > after &&
                e["clip"].get<std::string>().find(clip) != std::string::npos)
                ++n;
        }
        return n;
    }
    // The clock to take a mark from for soundsOf, which compares it with the events' own times.
    double now() { return Time::unscaledTime(); }
    // Looks for the stop event of one particular playback. The game sets its id field back to -1
    // when a beam sound ends, so a test must copy the id beforehand to ask about it here.
    bool stopped(int id) {
        for (const auto& e : log.events()) {
            if (e["kind"] == "sound-stop" && e["id"] == id) return true;
        }
        return false;
    }

    // Stays null until start() or a test's own load sets it.
    GamePopularSpace* space = nullptr;
};

TEST_F(GamePopularSpaceTest, EnemiesTakeTenMoreHitsEachAndTheBossTwentyThree) {
    start();
    struct Case {
        int destroyed, needed;
    };
    // The need is ten plus the number destroyed, so 8 gives 18, but the last enemy breaks the
    // pattern: 9 gives 23 and not 19.
    for (Case c : {Case{0, 10}, Case{1, 11}, Case{8, 18}, Case{9, 23}}) {
        space->_successCnt = c.destroyed;
        EXPECT_EQ(space->hitsNeeded(), c.needed) << c.destroyed << " destroyed";
    }
    // The table left the count at 9, which would ask for 23 hits. Back at 0, the enemy falls at
    // the tenth.
    space->_successCnt = 0;
    GameObject* e = enemy();
    ASSERT_TRUE(e);
    // No frame runs between these calls, so the hits come from the test's beams and nothing moves
    // in the meantime.
    for (int i = 0; i < 9; ++i)
        space->spaceBimTrigerCall(beam({850, 307}));
    EXPECT_TRUE(e->getComponent<BoxCollider2D>()->enabled()) << "nine hits: still flying";
    space->spaceBimTrigerCall(beam({850, 307}));
    EXPECT_FALSE(e->getComponent<BoxCollider2D>()->enabled()) << "the tenth destroys it";
    // The collider goes off at the last hit, while the card and the success count follow later and
    // need this time.
    run.runSeconds(1.5f);
    EXPECT_EQ(countEvents("card"), 1u);
    EXPECT_EQ(space->_successCnt, 1);
}

// The engine skips a collider switched off earlier in the same dispatch; the game does not count
// a destroyed enemy's hits either.
TEST_F(GamePopularSpaceTest, TwoBeamsAtTheLastHitGiveOneCard) {
    start();
    GameObject* e = enemy();
    ASSERT_TRUE(e);
    // With none destroyed this is 10 - 1 = 9, so the first beam is the deciding one.
    space->_subSuccessCnt = space->hitsNeeded() - 1;
    Collider2D* a = beam({850, 307});
    Collider2D* b = beam({850, 307});
    space->spaceBimTrigerCall(a);
    space->spaceBimTrigerCall(b);
    // The count stands at 10 after both beams; counting the second would make it 11. It also shows
    // that the success count has not risen yet, since hitsNeeded() would then be 11.
    EXPECT_EQ(space->_subSuccessCnt, space->hitsNeeded());
    EXPECT_TRUE(b->enabled()) << "the second beam flies on";
    run.runSeconds(3);
    EXPECT_EQ(countEvents("card"), 1u);
    EXPECT_EQ(space->_successCnt, 1);
}

TEST_F(GamePopularSpaceTest, EnemyPathsMoveThreeToSevenTimesWithinTheScreenNeverPausingBackwards) {
    // Integer division sets the number of moves: enemies 0 and 1 get 3, enemy 9 gets 9 / 2 + 3 =
    // 7. There is one pause more than moves, and together the pauses last half a second per move,
    // so 4 pauses share 1.5 s for the first enemy and 8 share 3.5 s for the last. Twenty seeds and
    // three starting heights vary the random parts, and a fixed seed makes a failure repeatable.
    for (int s = 0; s < GamePopularSpace::kEnemiesToWin; ++s) {
        for (float y : {100.0f, 307.0f, 514.0f}) {
            for (unsigned seed = 1; seed <= 20; ++seed) {
                Random::seed(seed);
                const auto path = GamePopularSpace::enemyPath(s, y);
                const size_t count = static_cast<size_t>(s / 2 + 3);
                ASSERT_EQ(path.moves.size(), count) << s;
                ASSERT_EQ(path.pauses.size(), count + 1) << s;
                float total = 0;
                for (float t : path.pauses) {
                    EXPECT_GT(t, 0) << "enemy " << s << " from " << y;
                    total += t;
                }
                EXPECT_NEAR(total, static_cast<float>(count) / 2, 1e-4f) << s;
                // A move is a pair and not a point: x is the height to fly to, held to the same 50
                // to 564 as the ship's height, and y is how long the move takes.
                for (Vec2 m : path.moves) {
                    EXPECT_GE(m.x, 50) << s;
                    EXPECT_LE(m.x, 564) << s;
                    EXPECT_GT(m.y, 0) << "a move takes time";
                }
            }
        }
    }
    EXPECT_EQ(GamePopularSpace::enemyPath(1, 307).moves.size(), 3u);
    EXPECT_EQ(GamePopularSpace::enemyPath(9, 307).moves.size(), 7u);
}

TEST_F(GamePopularSpaceTest, OneMissileAtATimeAndItHitsTheShipOnce) {
    start();
    ASSERT_TRUE(enemy());
    // Holds the enemy still while the test launches missiles by hand.
    TweenManager::current().kill(GamePopularSpace::MOVE_ENEMY);
    space->makeMisiile();
    GameObject* m = space->_missleObj.get();
    ASSERT_TRUE(m);
    EXPECT_TRUE(space->_isMissile);
    space->makeMisiile();
    EXPECT_EQ(space->_missleObj.get(), m) << "no second missile while one flies";
    EXPECT_EQ(soundsOf("snd_missile"), 1u);
    // It flies to the ship's line and hits it.
    Vec3 sp = space->ship()->transform().localPosition();
    // The missile is put 60 to the right of the ship at the same height, close enough to touch.
    // Its tween is stopped as well, or the next step could carry it off from there.
    m->transform().setLocalPosition({sp.x + 60, sp.y, 0});
    TweenManager::current().kill(GamePopularSpace::MISSILE_MOVE);
    // One step is enough for the overlap to be noticed and the hit to begin, so the checks below
    // see the ship while it is still out of action.
    run.step();
    EXPECT_FALSE(space->_isMissile);
    EXPECT_FALSE(space->_missleObj.get());
    EXPECT_FALSE(space->_isTouchEnable) << "a hit";
    EXPECT_FALSE(TweenManager::current().isRunning(GamePopularSpace::MAKE_BIM));
    // The cry belongs to the ship in flight, so the clip name is built from its key. A count of
    // one shows that the missile hurt it once.
    EXPECT_EQ(soundsOf("snd_" + std::string(space->shipKey()) + "_sick"), 1u);
    // Its animation's first pass ends the hit: touch and beams come back.
    run.runSeconds(1.1f);
    EXPECT_TRUE(space->_isTouchEnable);
    EXPECT_TRUE(TweenManager::current().isRunning(GamePopularSpace::MAKE_BIM));
    space->makeMisiile();
    EXPECT_TRUE(space->_isMissile) << "the next one may fly";
}

TEST_F(GamePopularSpaceTest, ItemKindsFollowWhatTheShipHas) {
    start();
    struct Case {
        bool shield, friends;
        std::set<std::string> allowed;
    };
    // Item "0" brings the friends, "1" the shield and "2" is the stone. What the ship already has
    // is not offered again, so a ship with both can draw nothing but stones.
    const Case cases[] = {{false, false, {"0", "1", "2"}},
                          {true, false, {"0", "2"}},
                          {false, true, {"1", "2"}},
                          {true, true, {"2"}}};
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // Many draws let the allowed kinds turn up by chance. The flags, the handle and _isItem
        // are set anew by hand because no item is caught here to update them.
        for (int i = 0; i < 200; ++i) {
            space->_isShield = c.shield;
            space->_isFriends = c.friends;
            space->makeItem();
            GameObject* o = space->_item.get();
            ASSERT_TRUE(o);
            seen.insert(o->name());
            GameObject::destroy(o);
            space->_item.reset();
            space->_isItem = false;
        }
        run.step();
        EXPECT_EQ(seen, c.allowed) << "shield " << c.shield << ", friends " << c.friends;
    }
}

TEST_F(GamePopularSpaceTest, AStoneCostsOnlyTheShieldAndHitsWithoutOne) {
    start();
    for (bool shielded : {true, false}) {
        SCOPED_TRACE(shielded ? "with a shield" : "without");
        space->_isShield = shielded;
        space->_isFriends = true;
        space->makeItem();
        GameObject* stone = space->_item.get();
        ASSERT_EQ(stone->name(), "2");
        space->getItem();
        EXPECT_FALSE(space->_isShield);
        // The shield is gone in both rounds, but touch stays on only in the round where it took
        // the blow.
        EXPECT_EQ(space->_isTouchEnable, shielded) << "the stone hits only without a shield";
        EXPECT_FLOAT_EQ(space->_makeItemTime, GamePopularSpace::kNextItemAfter);
        // Longer than a hit lasts, so the next round starts with touch on again.
        run.runSeconds(1.2f);
        EXPECT_TRUE(space->_isTouchEnable);
    }
}

TEST_F(GamePopularSpaceTest, TheFriendsFireForFourSecondsAndTheirLoopsEndWithThem) {
    start();
    space->_isShield = true;
    space->_isFriends = false;
    // Only the friends item is left to draw with a shield on: the first that is not a stone.
    GameObject* item = nullptr;
    for (int i = 0; i < 100 && !item; ++i) {
        space->makeItem();
        GameObject* o = space->_item.get();
        if (o->name() == "0") {
            item = o;
        } else {
            GameObject::destroy(o);
            space->_item.reset();
        }
    }
    ASSERT_TRUE(item);
    // The shield was there just to narrow the draw; it is taken off before the item is caught.
    space->_isShield = false;
    space->getItem();
    EXPECT_TRUE(space->_isFriends);
    GameObject* pair = space->ship()->find("100");
    ASSERT_TRUE(pair);
    run.runSeconds(1);
    EXPECT_TRUE(TweenManager::current().isRunning(GamePopularSpace::FRIEND_BIM));
    EXPECT_NE(space->_bimSndId2, -1) << "their beams sound";
    const int subId = space->_bimSndId2;
    // Together with the second above this makes 4.05 s, just past the friends' four seconds.
    run.runSeconds(3.05f);
    EXPECT_FALSE(space->_isFriends);
    EXPECT_FALSE(TweenManager::current().isRunning(GamePopularSpace::FRIEND_BIM));
    EXPECT_EQ(space->_bimSndId2, -1);
    EXPECT_TRUE(stopped(subId));
    // Marks the moment after they left, so the beam sounds they made earlier do not count.
    const double left = now();
    run.runSeconds(1.5f);
    EXPECT_EQ(soundsOf("snd_bim_sub", left), 0u) << "no friend fires after they left";
    EXPECT_FALSE(space->ship()->find("100")) << "the pair flew off";
}

// The shield (or the friends) caught during a hit starts the ship's animation afresh; the hit
// ends then instead of leaving the ship without touch and beams.
TEST_F(GamePopularSpaceTest, AnItemCaughtDuringAHitEndsIt) {
    start();
    // Starts a hit without a missile or a stone. Touch is off from here until something ends it.
    space->smashBusAnimation(false);
    EXPECT_FALSE(space->_isTouchEnable);
    // With neither in place all three kinds can come, so the loop draws until the shield, named
    // "1", appears.
    space->_isShield = space->_isFriends = false;
    GameObject* shield = nullptr;
    for (int i = 0; i < 200 && !shield; ++i) {
        space->makeItem();
        GameObject* o = space->_item.get();
        if (o->name() == "1") {
            shield = o;
        } else {
            GameObject::destroy(o);
            space->_item.reset();
        }
    }
    ASSERT_TRUE(shield);
    space->getItem();
    EXPECT_TRUE(space->_isShield);
    // Checked with no time run since the catch, so it is the item that ended the hit and not the
    // end of the animation.
    EXPECT_TRUE(space->_isTouchEnable);
    EXPECT_TRUE(TweenManager::current().isRunning(GamePopularSpace::MAKE_BIM));
    EXPECT_TRUE(space->ship()->find("shiled"));
}

TEST_F(GamePopularSpaceTest, AnEscapedEnemyCountsNothingAndTheNextTakesAsMany) {
    start();
    // The ship holds its fire, so nothing but the test's beams reaches the enemy.
    TweenManager::current().kill(GamePopularSpace::MAKE_BIM);
    GameObject* first = enemy();
    ASSERT_TRUE(first);
    const int letter = space->_alphabetIdxList.front();
    const int needed = space->hitsNeeded();
    space->spaceBimTrigerCall(beam({850, 307}));
    space->spaceBimTrigerCall(beam({850, 307}));
    // Its path takes three moves of up to 2.4 s, pauses of 1.5 s and a second out; the next one
    // comes 2 s after.
    Handle<GameObject> escaped = first->handle();
    // Handles are used because the first enemy is destroyed on the way and its plain pointer would
    // dangle. The longest case adds up to 7.2 + 1.5 + 1 + 2 = 11.7 s, well within 20 s at sixty
    // steps a second. The loop goes on until the old enemy is gone and a new one exists.
    for (int i = 0; i < 20 * 60 && (escaped.get() || !space->_enemyObj.get()); ++i)
        run.step();
    EXPECT_FALSE(escaped.get()) << "it flew off";
    ASSERT_TRUE(space->_enemyObj.get());
    EXPECT_FALSE(space->_enemyObj == escaped) << "a new one";
    EXPECT_EQ(space->_successCnt, 0);
    // The two hits on the escaped enemy are dropped, so the new one starts at zero.
    EXPECT_EQ(space->_subSuccessCnt, 0);
    EXPECT_EQ(space->hitsNeeded(), needed);
    EXPECT_EQ(space->_alphabetIdxList.front(), letter) << "the same letter comes back";
    EXPECT_EQ(countEvents("card"), 0u);
}

TEST_F(GamePopularSpaceTest, TheShipStaysWithinItsBoundsHoweverFarTheFingerGoes) {
    start();
    struct Drag {
        Vec2 by, expect;
    };
    // The ship moves by the drag's distance and is then held to 100 to 500 across and 50 to 564
    // up. From 250, a drag of -900 would give -650 and stops at 100; the last drag stays inside,
    // 250 + 120 = 370 and 307 + 40 = 347.
    const Drag drags[] = {{{-900, 0}, {100, 307}},
                          {{900, 0}, {500, 307}},
                          {{0, 900}, {250, 564}},
                          {{0, -900}, {250, 50}},
                          {{120, 40}, {370, 347}}};
    for (const Drag& d : drags) {
        // Puts the ship back at one spot, since the previous drag left it at an edge.
        space->ship()->transform().setLocalPosition({250, 307, 0});
        // The finger starts low and in the middle, so it has room to go far in every direction.
        const Vec2 from{512, 307};
        pointer.press(from);
        const int steps = 30;
        // Thirty small moves, the last landing exactly on the full distance. The ship at 250 does
        // not jump to the finger at 512.
        for (int i = 1; i <= steps; ++i)
            pointer.moveTo(from + d.by * (static_cast<float>(i) / steps));
        pointer.release();
        const Vec3 p = space->ship()->transform().localPosition();
        EXPECT_NEAR(p.x, d.expect.x, 0.5f) << d.by.x << "," << d.by.y;
        EXPECT_NEAR(p.y, d.expect.y, 0.5f) << d.by.x << "," << d.by.y;
    }
}

TEST_F(GamePopularSpaceTest, TheShipsTakeTurnsAndTheEndStopsTheBeamSounds) {
    space = load<GamePopularSpace>("PopularSpace");
    ASSERT_TRUE(space);
    // Read before play begins, because going into play switches the ship. That is why this test
    // loads the game itself instead of calling start().
    const bool first = space->_isTarvo;
    toPlay();
    EXPECT_EQ(space->_isTarvo, !first);
    EXPECT_EQ(space->ship()->name(), "character");
    run.runSeconds(0.5f);
    const int mainId = space->_bimSndId1;
    EXPECT_NE(mainId, -1);
    space->endGame();
    EXPECT_EQ(space->_bimSndId1, -1);
    EXPECT_TRUE(stopped(mainId));
    run.runSeconds(1.1f);
    EXPECT_FALSE(space->_gameObj.get());
    // A second flight in the same game switches again, which brings back the first ship.
    space->initGame();
    EXPECT_EQ(space->_isTarvo, first);
}

TEST_F(GamePopularSpaceTest, AfterTheTenthEnemyAHitEndsWithoutFiringAgain) {
    start();
    GameObject* e = enemy();
    ASSERT_TRUE(e);
    // Must come before hitsNeeded() is asked below: with 9 destroyed it answers 23, so the count
    // is set to 22 and one beam finishes the last enemy.
    space->_successCnt = GamePopularSpace::kEnemiesToWin - 1;
    space->smashBusAnimation(false);
    space->_subSuccessCnt = space->hitsNeeded() - 1;
    space->spaceBimTrigerCall(beam({850, 307}));
    // Long enough for the hit to end, which in mid-flight would start the beams again, and for the
    // tenth success to be counted.
    run.runSeconds(1.5f);
    EXPECT_EQ(space->_successCnt, GamePopularSpace::kEnemiesToWin);
    EXPECT_FALSE(TweenManager::current().isRunning(GamePopularSpace::MAKE_BIM));
    EXPECT_EQ(space->_bimSndId1, -1);
    EXPECT_EQ(space->_bimSndId2, -1);
    run.runSeconds(3);
    EXPECT_EQ(countEvents("ending"), 1u);
}

// An enemy look, the stone and the explosion's animation missing: warned by path, another look
// and other items come, the wait for the explosion counts as done, and the bot still flies to the
// ending with ten letters.
TEST_F(GamePopularSpaceTest, MissingPiecesAreWarnedAboutAndTheFlightStillEnds) {
    start();
    LogCapture logs;
    GameObject* field = space->_gameObj.get();
    GameObject::destroy(field->find("Enemy/2"));
    // Items are named from 0 but their pieces are numbered from 1, so this is the stone, named "2"
    // when it drops.
    GameObject::destroy(field->find("Item/3"));
    if (auto* s = field->find("bomb_spine")->getComponent<SkeletonAnimation>())
        s->setSkeletonData(nullptr);
    run.step();
    // The list includes the look just removed, so the flight has to run into the gap.
    space->_enemyIdxList = {2, 1, 3};
    ASSERT_TRUE(playToEnding(300));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Space/Enemy/2"));
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Space/Item/3")) << "no stones: other items";
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "has no animation animation"));
    // A set drops repeats, so a letter given twice would leave fewer than ten.
    std::set<int> letters;
    for (const auto& ev : log.events()) {
        if (ev["kind"] == "card") letters.insert(ev["index"].get<int>());
    }
    EXPECT_EQ(letters.size(), 10u) << "ten different letters";
}

}  // namespace
}  // namespace lw::app
