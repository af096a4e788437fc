/*
 * Runs a tug of war over two stages, with shared callbacks that find their objects through _step
 * and _successCnt. initGame instantiates and shuffles the pieces under a temporary holder, and
 * makeGame moves one stage's share into that stage's container. Each match then goes from setEnemy
 * through hook to pull, which beaten ends and cheered follows with the next match or stage.
 * _moveSpeed links input to motion: hook and tapHero set it, and pull turns it into gauge and
 * ground movement. A positive value lowers the gauge, a negative one raises it.
 */
#include "app/games/popular/GamePopularTire.h"

#include <charconv>

#include "app/audio/SoundManager.h"
#include "app/core/Util.h"
#include "app/games/popular/PopularClip.h"
#include "app/games/popular/Popular_Tire_Triger.h"
#include "app/host/GameScene.h"
#include "app/widgets/BlingBling.h"
#include "app/widgets/MyProgress.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace lw::app {

LW_REGISTER_COMPONENT(GamePopularTire);

// Static, so the pair keeps alternating when a new component is created. awake fills it only while
// it is -1, and initGame switches it before the heroes are chosen.
int GamePopularTire::_gameIdx = -1;

namespace {
constexpr float kIntroSeconds = 1;
constexpr float kBarDelay = 0.1f;
constexpr float kNextEnemyDelay = 0.1f;
constexpr float kGageFade = 0.5f;
constexpr float kKickSeconds = 1;
// Four full turns (4 x 360 = 1440), which is why the rotation tween runs in Beyond360 mode.
constexpr float kKickTurn = -1440;
constexpr float kBlindDelay = 1;
constexpr float kEndMusicDelay = 1;
constexpr Vec2 kTapBling{80, 80};
// Where the pointing hand's fingertip is, from the middle of its picture.
constexpr Vec2 kHintFingertip{-15, 45};
constexpr const char* kBgm = "Sound/Bgm/bgm_go";
constexpr const char* kJump = "Sound/snd_jump";
// Animation tracks and names of the heroes and the challengers.
constexpr int kMainTrack = 0;
// The cheer has a track of its own so that the complete listener can tell it from the loops on the
// main track.
constexpr int kCheerTrack = 4;
constexpr const char* kIdle = "1";
constexpr const char* kPulled = "2";
constexpr const char* kPush = "3";
constexpr const char* kCheer = "4";
// The row is the hero group minus one, the column the hero's place in the pair. The keys become
// part of the clip names.
constexpr const char* kHeroKeys[2][2] = {{"tarvo", "corra"}, {"dunmo", "skeen"}};

// Accepts a null object or one without a skeleton and then does nothing, so callers pass
// currentHero() and currentEnemy() unchecked.
void replay(GameObject* o, int track, const char* name, bool loop) {
    if (auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr)
        s->playFromSetupPose(track, name, loop);
}

GameObject* makeHolder(const char* name, GameObject* parent) {
    GameObject* o = GameObject::create(name, parent);
    o->transform().setLocalScale({1, 1, 1});
    o->transform().setLocalPosition({0, 0, 0});
    return o;
}

void adopt(GameObject* o, GameObject* parent, float scale) {
    o->setParent(parent, false);
    o->transform().setLocalScale({scale, scale, 1});
}
}  // namespace

void GamePopularTire::awake() {
    MiniGame::awake();
    _designSize = Util::getDesignSize();
    _isTouchEnable = false;
    _enemyCntPerStage = 4;
    if (_gameIdx == -1) _gameIdx = Random::range(1, 3);
    _bgObjList.clear();
    _enemyObjList.clear();
    _heroObjList.clear();
    // Both stages get the same callbacks; what differs between them comes from _step at the time
    // of the call.
    for (int stage = 0; stage < kStages; ++stage) {
        steps(stage)
            .onMake([this] { makeGame(); })
            .onStart([this] { startStage(); })
            .onUpdate([this] { pull(); })
            .onTouchBegan([this] { tapHero(); })
            .botTouch([this](Vec2& d) { return botTap(d); });
    }
}

int GamePopularTire::playSound(const std::string& name, bool loop, float volume) {
    return playPopularClip(soundObject, name, loop, volume);
}

void GamePopularTire::startGame() {
    SoundManager::getInstance()->playBackground(kBgm);
    initGame();
}

void GamePopularTire::initGame() {
    _isPowerSndEnabled = true;
    _moveSpeed = 0;
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _isBeginTouch = false;
    _step = 0;
    _successCnt = 0;
    _isHintDone = false;
    _enteringEnemy.reset();
    _bgObjList.clear();
    _enemyObjList.clear();
    _heroObjList.clear();
    // Turns 1 into 2 and anything else into 1, so the group awake picked is already switched
    // before its first use.
    _gameIdx = _gameIdx == 1 ? 2 : 1;
    // What an earlier play-through left (it ended early) would stay under the new stage.
    destroySteps(_gameObjList);
    if (GameObject* old = _tempObj.get()) GameObject::destroy(old);
    setHint(false);

    GameObject* p = panel.get();
    if (!p) {
        Log::error("GamePopularTire: no panel");
        return;
    }
    // One container per stage. The second waits inactive, one design width to the right.
    for (int stage = 0; stage < kStages; ++stage) {
        GameObject* c = makeHolder(stage == 0 ? "1" : "2", p);
        if (stage > 0) {
            c->transform().setLocalPosition({_designSize.x, 0, 0});
            c->setActive(false);
        }
        _gameObjList.push_back(c->handle());
    }
    GameObject* temp = makeHolder("Temp", p);
    _tempObj = temp->handle();

    // Instantiates a template under the temporary holder and collects its children named "1" to
    // "count", switched off. A missing child is skipped with a warning, so the list may end up
    // shorter than count and readers must check their index.
    auto take = [temp](const std::shared_ptr<Template>& t, const char* what, int count,
                       std::vector<Handle<GameObject>>& out) -> GameObject* {
        GameObject* o = t ? t->instantiate(temp) : nullptr;
        if (!o) {
            Log::warning(std::string("GamePopularTire: no ") + what + " template");
            return nullptr;
        }
        o->transform().setLocalScale({1, 1, 1});
        o->transform().setLocalPosition({0, 0, 0});
        o->setActive(true);
        for (int i = 1; i <= count; ++i) {
            GameObject* c = o->find(std::to_string(i));
            if (!c) {
                Log::warning("GamePopularTire: " + o->path() + " has no " + what + " " +
                             std::to_string(i));
                continue;
            }
            c->setActive(false);
            out.push_back(c->handle());
        }
        GameScene::suffle(out);
        return o;
    };
    // Ten opponents are collected but two stages of four use only the first eight after the
    // shuffle. The other two stay under the temporary holder and go when it is destroyed.
    take(enemyTemplate, "opponent", kEnemyCount, _enemyObjList);
    take(bgTemplate, "background", kStages, _bgObjList);
    if (GameObject* heroes = heroTemplate ? heroTemplate->instantiate(temp) : nullptr) {
        heroes->transform().setLocalScale({1, 1, 1});
        heroes->transform().setLocalPosition({0, 0, 0});
        GameObject* group = heroes->find(std::to_string(_gameIdx));
        if (group) {
            group->setActive(true);
            // The shuffle below changes only the order in the list. The objects keep their names
            // "1" and "2", from which getCharacterName finds the voice.
            for (const char* n : {"1", "2"}) {
                GameObject* h = group->find(n);
                if (!h) {
                    Log::warning("GamePopularTire: " + group->path() + " has no hero " + n);
                    continue;
                }
                h->setActive(false);
                _heroObjList.push_back(h->handle());
            }
            GameScene::suffle(_heroObjList);
        } else {
            Log::warning("GamePopularTire: " + heroes->path() + " has no hero group " +
                         std::to_string(_gameIdx));
        }
    } else {
        Log::warning("GamePopularTire: no hero template");
    }

    // The stage is built at once, while its start waits for START_GAME one second later.
    makeStep(_step);
    tween::delayedCall(kIntroSeconds, [this] {
        callBackWithType(START_GAME);
    })->setTarget(gameObject());
}

void GamePopularTire::callBackWithType(int type) {
    if (type == START_GAME) startStep();
}

// The narration and the first drive-in begin together; neither waits for the other.
void GamePopularTire::startStage() {
    playSound("narr");
    setEnemy();
}

void GamePopularTire::makeGame() {
    auto& tm = TweenManager::current();
    // The pending call would have set the flag again after the gap. Once it is killed the flag
    // must be restored here, or the power voice would stay silent.
    if (tm.isRunning(POWER_SOUND)) {
        tm.kill(POWER_SOUND);
        _isPowerSndEnabled = true;
    }
    GameObject* c = stepObject(_step);
    if (!c) {
        Log::warning("GamePopularTire: no container for stage " + std::to_string(_step));
        return;
    }
    GameObject* enemies = makeHolder("Enemy", c);
    GameObject* bg = makeHolder("Bg", c);
    GameObject* hero = makeHolder("Hero", c);
    for (int i = 0; i < _enemyCntPerStage; ++i) {
        // Each stage owns a block of four entries: stage 1 with i = 2 takes entry 4 * 1 + 2 = 6.
        // currentEnemy uses the same layout, so change both together. The opponents stay inactive
        // until setEnemy brings them in.
        const size_t at = static_cast<size_t>(_enemyCntPerStage * _step + i);
        if (GameObject* e = at < _enemyObjList.size() ? _enemyObjList[at].get() : nullptr)
            adopt(e, enemies, 100);
    }
    const size_t s = static_cast<size_t>(_step);
    if (GameObject* b = s < _bgObjList.size() ? _bgObjList[s].get() : nullptr) {
        adopt(b, bg, 1);
        b->setActive(true);
    }
    GameObject* h = s < _heroObjList.size() ? _heroObjList[s].get() : nullptr;
    if (h) {
        adopt(h, hero, 100);
        h->setActive(true);
    } else {
        Log::warning("GamePopularTire: stage " + std::to_string(_step) + " has no hero");
    }

    GameObject* gage = gageTemplate ? gageTemplate->instantiate(c) : nullptr;
    _gageObj = gage ? gage->handle() : Handle<GameObject>();
    // Cleared first, so that a stage whose gauge or bar is missing does not go on driving the
    // previous stage's bar.
    _progress.reset();
    if (gage) {
        gage->transform().setLocalScale({1, 1, 1});
        gage->transform().setLocalPosition({kGagePosition.x, kGagePosition.y, 0});
        gage->setActive(true);
        GameObject* bar = gage->find("progress");
        if (auto* mp = bar ? bar->getComponent<MyProgress>() : nullptr)
            _progress = Handle<MyProgress>(mp);
        else
            Log::warning("GamePopularTire: " + gage->path() + " has no progress bar");
        // The gauge starts invisible; setEnemy fades it in for each match and beaten fades it out.
        GameScene::fadeAll(gage, 0, 0, true);
        tween::delayedCall(kBarDelay, [this] {
            if (MyProgress* bar = progress()) bar->progressTo(kStartPercent, 0);
        })->setTarget(gameObject());
    } else {
        Log::warning("GamePopularTire: no gauge template");
    }

    if (auto* sk = h ? h->getComponent<SkeletonAnimation>() : nullptr) {
        // The listener belongs to the hero's skeleton, so it holds a handle instead of a bare
        // pointer and checks it before use.
        Handle<Component> self(this);
        sk->addCompleteListener([self](int track, float, float) {
            auto* g = static_cast<GamePopularTire*>(self.get());
            // Idle, pulled and push loops complete on the main track as well; without this test
            // each of them would advance the match.
            if (g && track == kCheerTrack) g->cheered();
        });
    }
}

MyProgress* GamePopularTire::progress() const {
    return _progress.get();
}

GameObject* GamePopularTire::currentHero() const {
    const size_t s = static_cast<size_t>(_step);
    return s < _heroObjList.size() ? _heroObjList[s].get() : nullptr;
}

// With two wins in stage 1 this is entry 2 + 4 * 1 = 6. Raising _successCnt therefore moves it to
// the next opponent at once, and code that still needs the beaten one must fetch it first.
GameObject* GamePopularTire::currentEnemy() const {
    const size_t at = static_cast<size_t>(_successCnt + _enemyCntPerStage * _step);
    return at < _enemyObjList.size() ? _enemyObjList[at].get() : nullptr;
}

// The null test matters: an empty handle also gives null, so a null enemy would otherwise count as
// entering.
bool GamePopularTire::isEntering(const GameObject* enemy) const {
    return enemy && _enteringEnemy.get() == enemy;
}

// Group 2 with hero "2" gives "skeen". Without a hero the result falls back to the first of the
// pair.
std::string GamePopularTire::getCharacterName() const {
    const int group = _gameIdx == 2 ? 1 : 0;
    GameObject* h = currentHero();
    // The group's hero "1" is the first of the pair, "2" the second.
    const int which = h && h->name() == "2" ? 1 : 0;
    return kHeroKeys[group][which];
}

// Goes from the object's local space through world space into the panel's, the space touches are
// read in. Without an object or a panel the result is the origin.
Vec2 GamePopularTire::panelPoint(const GameObject* o, Vec2 local) const {
    GameObject* p = panel.get();
    if (!o || !p) return {0, 0};
    Vec3 w = o->transform().transformPoint({local.x, local.y, 0});
    Vec3 l = p->transform().inverseTransformPoint(w);
    return {l.x, l.y};
}

// A hero's origin is under its wheels; a child taps the middle of the car.
Vec2 GamePopularTire::heroHitPoint() const {
    GameObject* h = currentHero();
    auto* s = h ? h->getComponent<SkeletonAnimation>() : nullptr;
    // Without a skeleton or with empty bounds there is no middle to compute, so the hero's origin
    // is used.
    if (!s || s->bounds().empty()) return panelPoint(h);
    const Bounds b = s->bounds();
    return panelPoint(h, (b.min + b.max) * 0.5f);
}

void GamePopularTire::setEnemy() {
    GameObject* e = currentEnemy();
    if (!e) {
        Log::warning("GamePopularTire: no opponent for match " + std::to_string(_successCnt + 1) +
                     " of stage " + std::to_string(_step + 1));
        // The missing opponent counts as beaten. Otherwise cheered would call setEnemy for the
        // same empty entry again and again.
        ++_successCnt;
        tween::delayedCall(kNextEnemyDelay, [this] { cheered(); })->setTarget(gameObject());
        return;
    }
    GameScene::fadeAll(_gageObj.get(), 1, kGageFade, true);
    e->transform().setLocalPosition({kEnterX, kGroundY, 0});
    e->setActive(true);
    if (auto* t = e->getComponent<Popular_Tire_Triger>())
        t->gamePopularTire = Handle<Component>(this);
    else
        Log::warning("GamePopularTire: " + e->path() + " has no Popular_Tire_Triger");
    playSound("snd_appear");
    _brakeSndId = playSound("snd_brake", true, kBrakeVolume);
    Log::debug("tire 111");
    // Set before the tween starts, because the trigger ignores any contact of an opponent that is
    // not entering.
    _enteringEnemy = e->handle();
    Handle<GameObject> enemy = e->handle();
    // The drive-in ends in one of two ways: it reaches x = 0 after 2.6 s and hooks here, or
    // contact comes earlier and carCollision takes over.
    tween::moveLocalX(e, 0, kEnterSeconds)->onComplete([this, enemy] {
        Log::debug("tire 222");
        hook(enemy.get(), false);
    });
    // _moveSpeed is still 0 during the drive-in, so pull leaves gauge and ground where they are
    // until hook sets a speed.
    _isUpdateEnable = true;
}

void GamePopularTire::carCollision() {
    GameObject* e = _enteringEnemy.get();
    if (!e) return;
    // The drive-in tween must go first: left running, it would carry the opponent on to x = 0 and
    // hook it a second time on completion.
    TweenManager::current().killTarget(e);
    hook(e, true);
}

// Common end of both drive-in paths. It clears the entering mark before anything else, so later
// contacts are ignored, and then joins the two cars, starts the pull and opens input.
void GamePopularTire::hook(GameObject* enemy, bool atContact) {
    _enteringEnemy.reset();
    if (!enemy) return;
    GameObject* hero = currentHero();
    auto* body = hero ? hero->getComponent<Rigidbody2D>() : nullptr;
    if (auto* joint = enemy->getComponent<HingeJoint2D>()) {
        joint->setConnectedBody(body);
        // Hooked where the bars met: the pin stays there however the joint is rebuilt.
        if (atContact && hero) {
            Vec3 w = enemy->transform().transformPoint(Vec3(joint->anchor()));
            Vec3 l = hero->transform().inverseTransformPoint(w);
            joint->setConnectedAnchor({l.x, l.y});
        }
        // Enabled only after the body and the anchor are set, so the joint never acts with the old
        // connection.
        joint->setEnabled(true);
    } else {
        Log::warning("GamePopularTire: " + enemy->path() + " has no HingeJoint2D to hook with");
    }
    // At speed 100 the gauge loses 100 * 0.2 = 20 % per second, so without a tap it falls from 50
    // to 0 in 2.5 s.
    _moveSpeed = kPullSpeed;
    replay(enemy, kMainTrack, kPulled, true);
    replay(hero, kMainTrack, kPulled, true);
    _isTouchEnable = true;
    if (!_isHintDone) setHint(true);
}

void GamePopularTire::setHint(bool on) {
    GameObject* hint = touchHint.get();
    if (!hint) return;
    if (on) {
        // Shifts the picture so that the fingertip, not its middle, lands on the hero. For a hit
        // point of (100, 200) the hand goes to (115, 155).
        const Vec2 at = heroHitPoint() - kHintFingertip;
        hint->transform().setLocalPosition({at.x, at.y, 0});
        // Enabling again restarts the pulse and shows it, even after a press elsewhere hid it.
        hint->setActive(false);
    }
    hint->setActive(on);
}

void GamePopularTire::pull() {
    MyProgress* bar = progress();
    if (!bar) return;
    // A push of -150 over a frame of 0.02 s adds 0.02 * -150 * -0.2 = 0.6 %.
    float p = bar->getPercentage() + Time::deltaTime() * _moveSpeed * kGaugePerSpeed;
    // An empty gauge does not lose the match. It rests at 0 with the ground standing still until a
    // tap sets a new speed.
    if (p < 0) {
        _moveSpeed = 0;
        p = 0;
    }
    // Exactly 100 is not yet a win. beaten sets the speed to 0, so the scrollGround call below no
    // longer moves the ground in this frame.
    if (p > 100) {
        beaten();
        p = 100;
    }
    bar->progressTo(p, 0);
    scrollGround();
}

// Moves the whole background by the pull speed and wraps it by the width of tile "1". Without a
// container, tile or sprite the ground simply stays still.
void GamePopularTire::scrollGround() {
    GameObject* c = stepObject(_step);
    GameObject* bgHolder = c ? c->find("Bg") : nullptr;
    GameObject* bg = bgHolder && bgHolder->childCount() > 0 ? bgHolder->child(0) : nullptr;
    GameObject* tile = bg ? bg->find("1") : nullptr;
    auto* r = tile ? tile->getComponent<SpriteRenderer>() : nullptr;
    if (!r || !r->sprite) return;
    const float w = r->sprite->rect().w;
    Vec3 at = bg->transform().localPosition();
    at.x += Time::deltaTime() * _moveSpeed;
    // Shifting by one width instead of resetting keeps the overshoot: with a width of 2000, x =
    // 2003 becomes 3. The other branch does the same at the left limit, where the tile's right
    // edge would reach the design width.
    if (at.x >= w) {
        at.x -= w;
    } else if (at.x <= _designSize.x - w) {
        at.x += w;
    }
    bg->transform().setLocalPosition(at);
}

void GamePopularTire::beaten() {
    auto& tm = TweenManager::current();
    // The pending end of the push would otherwise restart the brake sound, set the pull speed
    // again and play the pulled animation over the cheer.
    tm.kill(BEGIN_TOUCH);
    _isTouchEnable = false;
    _isUpdateEnable = false;
    _moveSpeed = 0;
    // Uses the count before it is raised: the first and third wins of a count starting at 0 sound
    // "_excited", the second and fourth "_yaho".
    playSound(std::string("snd_") + getCharacterName() +
              (_successCnt % 2 == 0 ? "_excited" : "_yaho"));
    GameObject* e = currentEnemy();
    GameObject* hero = currentHero();
    auto* sk = hero ? hero->getComponent<SkeletonAnimation>() : nullptr;
    // The result decides who calls cheered: the complete listener if the cheer plays, the delayed
    // call at the end of this method if it does not.
    const bool cheering = sk && sk->playFromSetupPose(kCheerTrack, kCheer, true);
    if (e) {
        replay(e, kMainTrack, kCheer, true);
        // The joint is released before the kick, so the opponent does not fly off still tied to
        // the hero.
        if (auto* joint = e->getComponent<HingeJoint2D>()) joint->setEnabled(false);
        playSound("snd_kick");
        tween::moveLocal(e, {_designSize.x * 2, _designSize.y * 2, 0}, kKickSeconds);
        tween::rotateLocal(e, {0, 0, kKickTurn}, kKickSeconds, RotateMode::Beyond360);
        int n = 0;
        const std::string& name = e->name();
        // The whole name must be a number from 1 up: "3" shows item 2, while "3a" or "0" only logs
        // a warning.
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
        if (ec == std::errc() && end == name.data() + name.size() && n >= 1) {
            if (GameScene* host = gameScene()) host->showGetItemPopup(n - 1, n - 1);
        } else {
            Log::warning("GamePopularTire: opponent " + e->path() + " is not named by a number");
        }
    }
    // Raised only after the opponent and the clip have been chosen from the old count; cheered
    // then compares the new one.
    ++_successCnt;
    GameScene::fadeAll(_gageObj.get(), 0, kGageFade, true);
    if (!cheering) {
        // Without the cheering there is no end of it to wait for.
        Log::warning("GamePopularTire: " + (hero ? hero->path() : std::string("the hero")) +
                     " cannot cheer; going on without it");
        // Not called directly, because pull has yet to write 100 to the bar and would overwrite
        // the start value that cheered puts there.
        tween::delayedCall(0, [this] { cheered(); })->setTarget(gameObject());
    }
}

void GamePopularTire::cheered() {
    if (MyProgress* bar = progress()) bar->progressTo(kStartPercent, 0);
    GameObject* hero = currentHero();
    // With fewer than four wins the same stage goes on with its next opponent. After the fourth
    // the hero celebrates and the stage changes.
    if (_successCnt < _enemyCntPerStage) {
        replay(hero, kMainTrack, kIdle, true);
        tween::delayedCall(kNextEnemyDelay, [this] { setEnemy(); })->setTarget(gameObject());
        return;
    }
    SoundManager::getInstance()->playEffect(kJump);
    replay(hero, kMainTrack, kCheer, true);
    if (_step + 1 < kStages) {
        tween::delayedCall(kBlindDelay, [this] {
            goToNextStep(panel.get(), kDesignCentre);
        })->setTarget(gameObject());
        return;
    }
    if (GameObject* c = stepObject(_step)) BlingBling::celebrate(c);
    tween::delayedCall(kEndMusicDelay, [this] {
        SoundManager::getInstance()->reduceBackGround();
        goToNextStep(panel.get(), kDesignCentre);
    })->setTarget(gameObject());
}

void GamePopularTire::tapHero() {
    GameObject* hero = currentHero();
    if (!hero) return;
    const Vec2 t = Util::getInstance()->getTouchPos(panel.get());
    // Both points are in panel space. An offset of (90, 120) has length 150 and still counts.
    if ((heroHitPoint() - t).length() > kTouchRadius) {
        // The hand stays until the child finds the hero.
        if (!_isHintDone) setHint(true);
        return;
    }
    if (!_isHintDone) {
        _isHintDone = true;
        setHint(false);
    }
    // However fast the taps come, the power voice starts at most once in 3 s; a timer with its own
    // id opens it again.
    if (_isPowerSndEnabled) {
        playSound("snd_" + getCharacterName() + "_power");
        _isPowerSndEnabled = false;
        tween::delayedCall(kPowerSoundGap, [this] { _isPowerSndEnabled = true; })
            ->setId(POWER_SOUND)
            ->setTarget(gameObject());
    }
    // The brake loop is silent during a push. Its id is kept because the sequence below starts a
    // new loop afterwards and the next tap has to stop that one.
    SoundManager::getInstance()->stopEffect(_brakeSndId);
    _brakeSndId = -1;
    auto& tm = TweenManager::current();
    GameObject* e = currentEnemy();
    // A tap during a running push restarts its 0.5 s and leaves the animations alone, so quick
    // tapping holds one unbroken push.
    if (tm.isRunning(BEGIN_TOUCH)) {
        tm.kill(BEGIN_TOUCH);
    } else {
        replay(hero, kMainTrack, kPush, true);
        replay(e, kMainTrack, kPush, true);
    }
    if (GameObject* c = stepObject(_step))
        BlingBling::spawn(c, t, kTapBling, BlingBling::kTypeSpark);
    // With no win the push is -150, or 30 % per second; after three it is 3 * 35 - 150 = -45, only
    // 9 %. One such push of 0.5 s gains 4.5 %, against the 20 % that a second of pulling costs.
    _moveSpeed = static_cast<float>(_successCnt) * kPushWeakening + kPushSpeed;
    tween::sequence()
        ->appendInterval(kPushSeconds)
        ->appendCallback([this] {
            _brakeSndId = playSound("snd_brake", true, kBrakeVolume);
            _moveSpeed = kPullSpeed;
            replay(currentHero(), kMainTrack, kPulled, true);
            replay(currentEnemy(), kMainTrack, kPulled, true);
        })
        ->setId(BEGIN_TOUCH)
        ->setTarget(gameObject());
}

void GamePopularTire::endGame() {
    _isTouchEnable = false;
    _isUpdateEnable = false;
    setHint(false);
    MiniGame::endGame();
    destroyLastStepLater(kEndSeconds);
    // The callback holds a copy of the handle, so a play-through started in the meantime, which
    // puts a new holder into _tempObj, does not lose it.
    Handle<GameObject> temp = _tempObj;
    tween::delayedCall(kEndSeconds, [temp] {
        if (GameObject* o = temp.get()) GameObject::destroy(o);
    })->setTarget(gameObject());
}

// Gives the exact point tapHero measures from, converted to design space, so such a tap lies in
// the middle of the accepted circle. When it returns false, design is left unchanged.
bool GamePopularTire::botTap(Vec2& design) {
    if (!inputOpen() || !currentHero()) return false;
    const Vec2 p = heroHitPoint();
    design = GameStep::designPoint(panel.get(), p);
    return true;
}

}  // namespace lw::app
