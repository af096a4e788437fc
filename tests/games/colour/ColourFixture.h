#pragma once
// The colour game loaded with its host as the menu would, in either language, ready to be played
// frame by frame with a pointer in design coordinates, and jumped to any of its four steps.
#include <string>

#include "GameFixture.h"
#include "app/games/colour/ColorStep.h"
#include "app/games/colour/GameColor.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw::app {

class ColourFixture : public lw::testing::GameFixture {
protected:
    /// A cross-fade between steps, and a little more.
    static constexpr float kTransition = 2.05f;
    /// From the start tap until step 0 has started.
    static constexpr float kIntro = 1.05f;

    void SetUp() override {
        GameFixture::SetUp();
        // The picture set outlives a play-through; each test starts from a random one.
        GameColor::resetKind();
    }
    void load(bool korean = true) {
        ASSERT_TRUE(loadGame("ColorRed", korean));
        game = dynamic_cast<GameColor*>(miniGame);
        ASSERT_TRUE(game) << "ColorRed is not the colour game";
    }
    /// Starts the play-through and jumps from step 0 to `step` through the game's transitions.
    void toStep(int step, bool korean = true) {
        load(korean);
        toGame();
        run.runSeconds(kIntro);
        skipToStep(step, kTransition);
    }
    /// The step component T of the current step.
    template <class T>
    T* step() const {
        GameObject* o = game->stepObject(game->_step);
        return o ? o->getComponent<T>() : nullptr;
    }
    GameObject* child(const std::string& path) const {
        GameObject* o = game->stepObject(game->_step);
        return o ? o->find(path) : nullptr;
    }
    /// A point of the current step object's space in design coordinates.
    Vec2 design(Vec2 local) const {
        return GameStep::designPoint(game->stepObject(game->_step), local);
    }
    static Vec2 local2(const GameObject* o) {
        const Vec3 p = o->transform().localPosition();
        return {p.x, p.y};
    }
    /// The name of the animation on `track`, or "" when the track plays nothing.
    static std::string playing(GameObject* o, int track) {
        auto* s = o ? o->getComponent<SkeletonAnimation>() : nullptr;
        auto e = s ? s->state().current(track) : std::nullopt;
        return e && e->animation ? e->animation->name : std::string();
    }

    GameColor* game = nullptr;
};

}  // namespace lw::app
