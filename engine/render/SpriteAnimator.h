#pragma once
// Frame-by-frame animation of the object's SpriteRenderer (or UI Image) from a controller.
//
// A controller is a JSON resource with a main clip and, optionally, one bool parameter that
// switches to a second clip while it is true:
//   {"clip": {"frames": ["Path/frame1", "Path/frame2"], "frameRate": 12, "loop": true},
//    "parameter": "catch",
//    "whenTrue": {"frames": ["Path/caught"], "frameRate": 12, "loop": false}}
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"

namespace lw {

struct SpriteClip {
    std::vector<std::shared_ptr<Sprite>> frames;
    float frameRate = 12;
    bool loop = true;
    /// The frame shown `t` seconds into the clip.
    const std::shared_ptr<Sprite>* frameAt(float t) const;
};

class SpriteAnimatorController {
public:
    SpriteClip clip;
    std::string parameter;
    SpriteClip whenTrue;
    bool hasSecondClip() const { return !parameter.empty() && !whenTrue.frames.empty(); }

    /// Parses a controller; null with `error` (naming the file and field) on failure.
    static std::shared_ptr<SpriteAnimatorController> parse(const nlohmann::json& j,
                                                           const std::string& file,
                                                           std::string& error);
};

class SpriteAnimator : public Component {
    LW_COMPONENT(SpriteAnimator, Component)
public:
    std::shared_ptr<SpriteAnimatorController> controller;
    /// Playback speed; 0 pauses on the current frame.
    float speed = 1;
    static void fields(Fields<SpriteAnimator>& f) {
        f("controller", &SpriteAnimator::controller)("speed", &SpriteAnimator::speed);
    }

    /// Replaces the controller (null stops animating) and restarts from its first frame.
    void setController(std::shared_ptr<SpriteAnimatorController> c);
    /// Sets the controller's bool parameter; switching clips restarts at the new clip's start.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    /// Seconds into the current clip.
    float clipTime() const { return _time; }
    /// The clip playing now, or null.
    const SpriteClip* currentClip() const;

    void start() override;
    void update() override;

private:
    void show();
    float _time = 0;
    bool _flag = false;
};

}  // namespace lw
