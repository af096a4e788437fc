// The race with its host, headless: the speed ramps, the jump and the hits, which collider takes
// which item, the order of the items, the fever, the four appearances of a letter and the letters
// that come back, and a race missing some of its pieces that still plays to its ending.
#include <algorithm>
#include <set>

#include "PopularFixture.h"
#include "app/games/popular/GamePopularRace.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace lw::app {
namespace {

using Status = GamePopularRace::CHARACTER_STATUS;
using ItemType = GamePopularRace::Item::TYPE;

// Drives the race from the inside: start() brings it to play, freeze() stops the scrolling, the
// ramp and the making of items, and the tests then place items themselves and call the race's own
// methods. Items come from bareItem(), or from nextLetter(), which uses the race's own queue;
// either way they stand in `_itemObjList`, where the race looks after them. freeze() has to come
// after start(), and time still runs under it, so jumps, hits and fevers take their usual course.
// Taking an item goes through getItem() or the collider callback, losing one through miss().
class GamePopularRaceTest : public PopularFixture {
protected:
    void start(bool korean = true) {
        race = load<GamePopularRace>("PopularRace", korean);
        ASSERT_TRUE(race);
        toPlay();
        ASSERT_TRUE(race->_isTouchEnable);
    }
    /// No more items, no scrolling, no ramp: the test places what it needs.
    void freeze() {
        // The ramp goes first: left running, it would raise the speed again from the 0 set below.
        TweenManager::current().kill(GamePopularRace::SPEED_UP);
        race->_moveSpeed = 0;
        // A distance this far below zero keeps the race from reaching the point where it makes its
        // next item.
        race->_itemMakeCurDistance = -1e9f;
        // An entry may belong to an object that is already gone, and its handle then gives null.
        for (auto& h : race->_itemObjList) {
            if (GameObject* o = h.get()) GameObject::destroy(o);
        }
        race->_itemObjList.clear();
        run.step();
    }
    // An item with nothing but a collider and its type, without picture or skeleton. It joins the
    // race's list as one the race made would, since taking and clearing both work on that list.
    // The default place is at the height of the road.
    GameObject* bareItem(ItemType type, int kind, Vec2 at = {600, 159}) {
        GameObject* o = GameObject::create("bare", race->_itemParentObj.get());
        o->transform().setLocalPosition({at.x, at.y, 0});
        o->addComponent<BoxCollider2D>()->setTrigger(true);
        auto* item = o->addComponent<GamePopularRace::Item>();
        item->type = type;
        item->kind = kind;
        race->_itemObjList.push_back(o->handle());
        return o;
    }
    bool listed(GameObject* o) const {
        for (const auto& h : race->_itemObjList) {
            if (h.get() == o) return true;
        }
        return false;
    }
    /// The next letter the race makes, one of its appearances.
    GameObject* nextLetter() {
        // With an obstacle marked as the last item, makeItem() makes a letter as long as the queue
        // holds one. The check below reports it if another kind comes.
        race->_isPrevinterrupt = true;
        race->makeItem();
        GameObject* o = race->_itemObjList.back().get();
        EXPECT_EQ(o->getComponent<GamePopularRace::Item>()->type, ItemType::ALPHABET);
        return o;
    }
    int letterOf(GameObject* o) { return o->getComponent<GamePopularRace::Item>()->kind; }
    /// Cards awarded with index `i` so far.
    size_t cardsOf(int i) {
        size_t n = 0;
        for (const auto& e : log.events())
            n += e["kind"] == "card" && e["index"] == i ? 1 : 0;
        return n;
    }
    /// Lets the letter run off the left edge.
    void miss(GameObject* o) {
        // One unit past the edge. The speed is 0 after freeze(), so the letter has to be put there
        // by hand, and one frame is enough for the race to drop it.
        o->transform().setLocalPosition({GamePopularRace::kItemEndX - 1, 159, 0});
        run.step();
        EXPECT_FALSE(listed(o));
    }

    GamePopularRace* race = nullptr;
};

TEST_F(GamePopularRaceTest, SpeedRampsTwentyAStepEveryTenthOfASecond) {
    struct Ramp {
        float from, to;
        int steps;
        bool fever;
    };
    // The steps are the difference divided by 20: 500 / 20 = 25 and 300 / 20 = 15.
    const Ramp ramps[] = {{0, 500, 25, false}, {500, 800, 15, true}, {800, 500, 15, true}};
    start();
    freeze();
    for (const Ramp& r : ramps) {
        SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.to));
        race->_moveSpeed = r.from;
        if (!r.fever) {
            race->speedUp(true, r.to, true);
        } else {
            // The two ramps of the fever go through setFever(): a rising one begins it, a falling
            // one ends it.
            race->setFever(r.to > r.from);
        }
        const float step = r.to > r.from ? GamePopularRace::kRamp : -GamePopularRace::kRamp;
        // The first step is taken within the call, before any time has passed.
        EXPECT_FLOAT_EQ(race->_moveSpeed, r.from + step);
        // With one step done, this stops one short of the end: for 25 steps 2.35 s bring 23 more,
        // 24 in all, and the speed is 480. The 0.05 s keep the check halfway between two steps.
        run.runSeconds(0.1f * static_cast<float>(r.steps - 2) + 0.05f);
        EXPECT_FLOAT_EQ(race->_moveSpeed, r.to - step) << "one step before the end";
        run.runSeconds(0.1f);
        EXPECT_FLOAT_EQ(race->_moveSpeed, r.to);
        run.runSeconds(0.5f);
        EXPECT_FLOAT_EQ(race->_moveSpeed, r.to) << "and it stays";
    }
}

TEST_F(GamePopularRaceTest, AJumpFallsAtFourTenthsEvenAfterAHitAndLandsAtEightTenths) {
    start();
    freeze();
    race->setJump(true);
    EXPECT_EQ(race->_status, Status::JUMP_UP);
    EXPECT_FLOAT_EQ(race->racer()->transform().localEulerAngles().z, 20);
    run.runSeconds(0.38f);
    EXPECT_EQ(race->_status, Status::JUMP_UP);
    // Just before the top, the racer is more than 250 above the road at 159.
    EXPECT_GT(race->racer()->transform().localPosition().y, 159 + 250);
    run.runSeconds(0.04f);
    EXPECT_EQ(race->_status, Status::JUMP_DOWN);
    // 0.82 s after the start, just past the landing.
    run.runSeconds(0.4f);
    EXPECT_EQ(race->_status, Status::NORMAL) << "free to jump again during the bounces";
    EXPECT_FLOAT_EQ(race->racer()->transform().localEulerAngles().z, 0);
    // Lets the bounces end, so that the second jump starts from rest.
    run.runSeconds(1);

    race->setJump(true);
    run.runSeconds(0.2f);
    race->setSlide();
    EXPECT_EQ(race->_status, Status::SLIDE);
    EXPECT_FLOAT_EQ(race->racer()->transform().localPosition().y, 159) << "the hit stops the jump";
    run.runSeconds(0.22f);
    // 0.42 s after the second jump began. The hit put the racer back on the road, but the jump's
    // own timer ran on and replaced SLIDE, so the status alone does not tell whether a hit is
    // over.
    EXPECT_EQ(race->_status, Status::JUMP_DOWN) << "the fall is not stopped by the hit";
    pointer.tap({512, 307});
    EXPECT_FLOAT_EQ(race->racer()->transform().localPosition().y, 159) << "no jump now";
    // The recovery counts from the hit, 1.65 s in all. The 0.22 s already run and the two frames
    // of the tap are taken off, and 0.05 s added to be just past it.
    run.runSeconds(1.65f - 0.22f - 2 / 60.0f + 0.05f);
    EXPECT_EQ(race->_status, Status::NORMAL);
    EXPECT_GT(race->_moveSpeed, GamePopularRace::SPEED::slide);
}

TEST_F(GamePopularRaceTest, HitsSetTheirSpeedAndRecoverInTheirOwnTime) {
    struct Hit {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*hit)(GamePopularRace*);
        Status status;
        float speed, recover;
    };
    const Hit hits[] = {
        {"banana", [](GamePopularRace* g) { g->setSlide(); }, Status::SLIDE, 200, 1.65f},
        {"bomb", [](GamePopularRace* g) { g->setBomb(); }, Status::BOMB, 0, 1.5f}};
    start();
    freeze();
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.name);
        race->_moveSpeed = 500;
        h.hit(race);
        EXPECT_EQ(race->_status, h.status);
        EXPECT_FLOAT_EQ(race->_moveSpeed, h.speed);
        // The status is checked 0.05 s before and 0.05 s after the recovery time, which pins it
        // down to a tenth of a second.
        run.runSeconds(h.recover - 0.05f);
        EXPECT_EQ(race->_status, h.status);
        run.runSeconds(0.1f);
        EXPECT_EQ(race->_status, Status::NORMAL);
        EXPECT_FLOAT_EQ(race->racer()->transform().localPosition().x, 200);
        // Enough for the longer ramp: from 0 to 500 at 20 every tenth of a second takes 2.5 s,
        // from 200 only 1.5 s.
        run.runSeconds(3);
        EXPECT_FLOAT_EQ(race->_moveSpeed, 500);
    }
    race->_moveSpeed = 500;
    // Called without a box: the crash has to stop the racer and recover all the same, here between
    // 2.0 and 2.1 s.
    race->setCrashBox(nullptr);
    EXPECT_EQ(race->_status, Status::CRASH);
    EXPECT_FLOAT_EQ(race->_moveSpeed, 0);
    run.runSeconds(2.0f);
    EXPECT_EQ(race->_status, Status::CRASH);
    run.runSeconds(0.1f);
    EXPECT_EQ(race->_status, Status::NORMAL);
}

// Which of the racer's two colliders takes which item.
TEST_F(GamePopularRaceTest, EachItemIsTakenOnlyThroughItsCollider) {
    struct Case {
        const char* what;
        ItemType type;
        int kind;
        bool fever;
        Status status;
        bool big, taken;
    };
    // Letters and speed items need the big collider, bananas the small one, and a box takes
    // either. A bomb depends on the racer: the small collider during a jump, the big one on the
    // road or in a slide. In a fever the big collider does not take letters, as these are pulled
    // in from a distance instead.
    const Case cases[] = {
        {"letter", ItemType::ALPHABET, 0, false, Status::NORMAL, true, true},
        {"letter", ItemType::ALPHABET, 0, false, Status::NORMAL, false, false},
        {"letter in fever", ItemType::ALPHABET, 0, true, Status::NORMAL, true, false},
        {"speed", ItemType::SPEED, 0, false, Status::NORMAL, true, true},
        {"speed", ItemType::SPEED, 0, false, Status::NORMAL, false, false},
        {"banana", ItemType::INTERRUPT, 0, false, Status::NORMAL, false, true},
        {"banana", ItemType::INTERRUPT, 0, false, Status::NORMAL, true, false},
        {"box", ItemType::INTERRUPT, 1, false, Status::NORMAL, true, true},
        {"box", ItemType::INTERRUPT, 1, false, Status::NORMAL, false, true},
        {"bomb jumping up", ItemType::INTERRUPT, 2, false, Status::JUMP_UP, false, true},
        {"bomb jumping up", ItemType::INTERRUPT, 2, false, Status::JUMP_UP, true, false},
        {"bomb falling", ItemType::INTERRUPT, 2, false, Status::JUMP_DOWN, false, true},
        {"bomb falling", ItemType::INTERRUPT, 2, false, Status::JUMP_DOWN, true, false},
        {"bomb on the road", ItemType::INTERRUPT, 2, false, Status::NORMAL, true, true},
        {"bomb on the road", ItemType::INTERRUPT, 2, false, Status::NORMAL, false, false},
        {"bomb while sliding", ItemType::INTERRUPT, 2, false, Status::SLIDE, true, true},
    };
    start();
    freeze();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.big ? " by the big collider" : " by the small one"));
        race->_isFever = c.fever;
        race->_status = c.status;
        GameObject* o = bareItem(c.type, c.kind);
        auto* col = o->getComponent<Collider2D>();
        // The callback is called directly, so the result does not depend on where the colliders
        // stand or on the physics.
        race->itemTrigerCallBack(col, c.big);
        EXPECT_EQ(!listed(o), c.taken);
        EXPECT_EQ(!col->enabled(), c.taken) << "a taken item's collider is switched off";
        // Clean up the hit it may have started.
        TweenManager::current().kill(GamePopularRace::HIT);
        // A ramp or a recovery left running would change the speed or the status in the middle of
        // a later case.
        TweenManager::current().kill(GamePopularRace::SPEED_UP);
        race->_isFever = false;
        race->_moveSpeed = 0;
        run.step();
    }
}

TEST_F(GamePopularRaceTest, NoTwoSpeedItemsAndWhileLettersRemainNoTwoObstaclesInARow) {
    start();
    freeze();
    int speeds = 0, obstacles = 0, letters = 0;
    // Each seed gives one repeatable run of 60 items, so the rules are tried on 2400 choices and a
    // failure names its seed and item.
    for (int seed = 1; seed <= 40; ++seed) {
        Random::seed(static_cast<unsigned>(seed));
        // Clears what the run before left behind. The first item is thus free to be of any kind,
        // and the checks start with the second.
        race->_isPrevBoost = race->_isPrevinterrupt = false;
        ItemType last = ItemType::ALPHABET;
        bool lettersLeft = true;
        for (int i = 0; i < 60; ++i) {
            // Asked before makeItem(), because making the last appearance of a letter can empty
            // the queue.
            lettersLeft = !race->_alphabetIdxList.empty();
            race->makeItem();
            GameObject* o = race->_itemObjList.back().get();
            const ItemType t = o->getComponent<GamePopularRace::Item>()->type;
            if (i > 0 && t == ItemType::SPEED) {
                EXPECT_NE(last, ItemType::SPEED) << seed << ":" << i;
            }
            // With no letters left, two obstacles in a row are allowed, or there would be too
            // little to choose from.
            if (i > 0 && lettersLeft && t == ItemType::INTERRUPT) {
                EXPECT_NE(last, ItemType::INTERRUPT) << seed << ":" << i;
            }
            speeds += t == ItemType::SPEED;
            obstacles += t == ItemType::INTERRUPT;
            letters += t == ItemType::ALPHABET;
            last = t;
            GameObject::destroy(o);
            race->_itemObjList.pop_back();
        }
        // Ten letters again for the next seed. At four appearances each they fill at most 40 of
        // its 60 items, so the stretch without letters is tried as well.
        race->_alphabetIdxList = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        race->_alphabetAppearCnt = 0;
        run.step();
    }
    EXPECT_GT(speeds, 0);
    EXPECT_GT(obstacles, 0);
    EXPECT_GT(letters, speeds + obstacles) << "most items are letters";
}

TEST_F(GamePopularRaceTest, AFeverPullsLettersFromFourHundredAndKeepsWhatItPasses) {
    start();
    freeze();
    race->_isFever = true;
    const Vec3 at = race->racer()->transform().localPosition();
    // One letter on each side of the 400 units, at the racer's own height so that the distance is
    // purely along the road.
    GameObject* near = bareItem(ItemType::ALPHABET, 3, {at.x + 399, at.y});
    GameObject* far = bareItem(ItemType::ALPHABET, 4, {at.x + 401, at.y});
    // Already past the edge where an item is normally dropped, so only the fever can keep it in
    // the list.
    GameObject* passed = bareItem(ItemType::INTERRUPT, 0, {GamePopularRace::kItemEndX - 50, 120});
    run.step();
    EXPECT_FALSE(listed(near)) << "pulled in";
    EXPECT_FALSE(near->getComponent<Collider2D>()->enabled());
    EXPECT_TRUE(listed(far));
    EXPECT_TRUE(listed(passed)) << "kept while the fever lasts";
    race->_isFever = false;
    run.step();
    EXPECT_FALSE(listed(passed)) << "gone once it ends";
}

TEST_F(GamePopularRaceTest, AFeverLastsFivePassesOfItsAnimation) {
    start();
    freeze();
    GameObject* speed = bareItem(ItemType::SPEED, 0);
    race->itemTrigerCallBack(speed->getComponent<Collider2D>(), true);
    EXPECT_TRUE(race->_isFever);
    EXPECT_EQ(countEvents("sound", "clip", "snd_boost"), 1u);
    EXPECT_EQ(countEvents("sound", "clip", std::string("snd_") + race->racerKey() + "_yaho"), 1u);
    // The length comes from the skeleton's own data, so the test holds if the animation is made
    // longer or shorter.
    const float pass =
        race->_characterAnimation.get()->state().data()->findAnimation("4")->duration;
    // Checked at 4.9 and then at 5.1 passes, close on both sides of the fifth.
    run.runSeconds(pass * 4.9f);
    EXPECT_TRUE(race->_isFever);
    run.runSeconds(pass * 0.2f);
    EXPECT_FALSE(race->_isFever);
    EXPECT_EQ(race->racer()->name(), "character");
}

TEST_F(GamePopularRaceTest, FourOfFourEarnTheCardAMissedFourthComesBackAnEarlierMissIsLost) {
    start();
    freeze();
    // All four caught: the card of that letter.
    int l = -1;
    // A letter appears four times in a row before the next one has its turn, so these four are all
    // the same, and any of them gives `l`.
    for (int i = 0; i < 4; ++i) {
        GameObject* o = nextLetter();
        l = letterOf(o);
        race->getItem(o);
    }
    // The card does not come within getItem(); it needs this time to be awarded.
    run.runSeconds(1);
    EXPECT_EQ(cardsOf(l), 1u);
    EXPECT_EQ(race->_successCnt, 1);
    EXPECT_EQ(std::count(race->_alphabetIdxList.begin(), race->_alphabetIdxList.end(), l), 0);

    // Three caught, the fourth missed: it comes back at the end of the queue.
    for (int i = 0; i < 3; ++i)
        race->getItem(nextLetter());
    GameObject* fourth = nextLetter();
    const int missed = letterOf(fourth);
    miss(fourth);
    // A miss on the last appearance puts the letter at the back of the queue, so it can be earned
    // later in the race. The count goes back to 0 so that the three catches do not pass to the
    // next letter.
    EXPECT_EQ(race->_alphabetIdxList.back(), missed);
    EXPECT_EQ(race->_alphabetSuccessCnt, 0);

    // The first missed and the other three caught: no card, the letter is lost for now.
    GameObject* first = nextLetter();
    const int lost = letterOf(first);
    miss(first);
    // The race still shows the other three, but three catches cannot make four. After the last of
    // them the letter leaves the queue for the list of lost ones.
    for (int i = 0; i < 3; ++i)
        race->getItem(nextLetter());
    run.runSeconds(1);
    // Still the one card from the first part.
    EXPECT_EQ(countEvents("card"), 1u);
    EXPECT_EQ(race->_alphabetSuccessCnt, 0);
    EXPECT_EQ(std::count(race->_alphabetIdxList.begin(), race->_alphabetIdxList.end(), lost), 0);
    EXPECT_EQ(race->_lostAlphabetIdxList, std::vector<int>{lost});
}

// Without the refill a race whose letters were all lost would only make obstacles and speed
// items and never end.
TEST_F(GamePopularRaceTest, LostLettersComeBackShuffledOnceTheQueueIsEmpty) {
    start();
    freeze();
    race->_alphabetIdxList.clear();
    race->_alphabetAppearCnt = 0;
    race->_lostAlphabetIdxList = {3, 7, 9, 12};
    race->_isPrevinterrupt = true;
    race->makeItem();
    std::set<int> queued(race->_alphabetIdxList.begin(), race->_alphabetIdxList.end());
    // All four are still queued although one has just been made, since a letter leaves the queue
    // only after its last appearance. They are compared as sets because the order is shuffled.
    EXPECT_EQ(queued, (std::set<int>{3, 7, 9, 12}));
    EXPECT_TRUE(race->_lostAlphabetIdxList.empty());
    EXPECT_EQ(race->_itemObjList.back().get()->getComponent<GamePopularRace::Item>()->type,
              ItemType::ALPHABET);

    // Now both lists are empty, as the refill above used up the lost letters. An item still has to
    // come, even with an obstacle marked as the last one.
    race->_alphabetIdxList.clear();
    race->_isPrevinterrupt = true;
    race->makeItem();
    EXPECT_NE(race->_itemObjList.back().get()->getComponent<GamePopularRace::Item>()->type,
              ItemType::ALPHABET)
        << "no letters left and none lost: another kind";
}

TEST_F(GamePopularRaceTest, TheRacersTakeTurnsFromOnePlayToTheNext) {
    race = load<GamePopularRace>("PopularRace");
    ASSERT_TRUE(race);
    // Read before play begins, because the turn changes on the way into it.
    const bool first = race->_isTarvo;
    toPlay();
    EXPECT_EQ(race->_isTarvo, !first);
    EXPECT_TRUE(race->racer()->activeSelf());
    EXPECT_EQ(race->racer()->name(), race->_isTarvo ? "1" : "2");
    race->initGame();
    run.runSeconds(1.1f);
    // With two racers, a second change of turn brings back the first.
    EXPECT_EQ(race->_isTarvo, first);
    EXPECT_EQ(race->racer()->name(), race->_isTarvo ? "1" : "2");
}

// A letter, an item template and an awaited animation missing: each is warned about by path, the
// race makes something else or goes on, and the bot still plays it to its ending.
TEST_F(GamePopularRaceTest, MissingPiecesAreWarnedAboutAndTheRaceStillEnds) {
    start();
    LogCapture logs;
    GameObject* raceObj = race->_gameObj.get();
    GameObject::destroy(raceObj->find("Alphabet/5"));
    race->bananaTemplate.reset();
    // Lets the destroyed letter go before the race is asked for it.
    run.step();
    freeze();
    auto& queue = race->_alphabetIdxList;
    // Letter 5 may stand anywhere in the queue or not be in it, so it is taken out first and then
    // put in front, where it is the next to be made and there just once.
    queue.erase(std::remove(queue.begin(), queue.end(), 5), queue.end());
    queue.insert(queue.begin(), 5);
    // The front letter begins with its first appearance, not in the middle of another letter's
    // four.
    race->_alphabetAppearCnt = 0;
    race->_isPrevinterrupt = true;
    race->makeItem();
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "Race/Alphabet/5"));
    // A letter that cannot be made leaves the queue for good; if it stayed in front, the race
    // would ask for it again and again.
    EXPECT_EQ(std::count(race->_alphabetIdxList.begin(), race->_alphabetIdxList.end(), 5), 0);
    ASSERT_FALSE(race->_itemObjList.empty());
    EXPECT_NE(race->_itemObjList.back().get()->getComponent<GamePopularRace::Item>()->type,
              ItemType::ALPHABET);

    // A box without its skeleton, landed on: the wait for its animation counts as done.
    GameObject* box = bareItem(ItemType::INTERRUPT, GamePopularRace::BOX);
    // The racer is falling, so the box counts as landed on and not as run into.
    race->_status = Status::JUMP_DOWN;
    race->getItem(box);
    EXPECT_TRUE(logs.contains(LogLevel::Warning, "has no animation 2"));
    run.step();
    EXPECT_EQ(race->_status, Status::JUMP_DOWN) << "landing on a box costs nothing";
    race->_status = Status::NORMAL;

    // Takes back what freeze() did: with the distance at 0 items are made again, and the ramp sets
    // the road moving. Without both, the bot would wait on an empty road.
    race->_itemMakeCurDistance = 0;
    race->speedUp(true, GamePopularRace::SPEED::normal, true);
    ASSERT_TRUE(playToEnding(400));
    // The race still earns its full ten cards, with other letters in place of the missing one.
    EXPECT_EQ(countEvents("card"), 10u);
    EXPECT_EQ(cardsOf(5), 0u);
}

}  // namespace
}  // namespace lw::app
