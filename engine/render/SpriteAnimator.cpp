/*
 * Turns a JSON controller into clips of loaded sprites and, on each update, writes the current
 * frame to the object's SpriteRenderer, or to its Image when it has no SpriteRenderer. Parsing
 * resolves frame paths through Resources, so playback only picks among sprites already held.
 * setController, setBool and update change the clip time or the flag and then call show(), which
 * asks currentClip() for the clip and frameAt() for the frame.
 */
#include "engine/render/SpriteAnimator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/JsonFile.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ui/Image.h"
#include "engine/resources/Resources.h"

namespace lw {

LW_REGISTER_COMPONENT(SpriteAnimator);

namespace {

// Fills `out` as it goes, so after a false return it may hold part of the clip; parse() then drops
// the whole controller. An absent frameRate or loop keeps the SpriteClip default, and an empty
// frames list is accepted.
bool parseClip(const nlohmann::json& j, const std::string& where, SpriteClip& out,
               std::string& err) {
    if (!j.is_object()) {
        err = where + ": expected an object";
        return false;
    }
    if (!j.contains("frames") || !j["frames"].is_array()) {
        err = where + ".frames: expected a list of picture paths";
        return false;
    }
    for (size_t i = 0; i < j["frames"].size(); ++i) {
        const auto& f = j["frames"][i];
        if (!f.is_string()) {
            err = where + ".frames[" + std::to_string(i) + "]: expected a picture path";
            return false;
        }
        // One picture that does not load fails the whole controller, so a gap never shows up
        // during playback.
        auto s = Resources::load<Sprite>(f.get<std::string>());
        if (!s) {
            err = where + ".frames[" + std::to_string(i) + "]: no picture \"" +
                  f.get<std::string>() + "\"";
            return false;
        }
        out.frames.push_back(std::move(s));
    }
    if (j.contains("frameRate")) {
        if (!j["frameRate"].is_number() || j["frameRate"].get<float>() <= 0) {
            err = where + ".frameRate: expected a positive number";
            return false;
        }
        out.frameRate = j["frameRate"].get<float>();
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            err = where + ".loop: expected a boolean";
            return false;
        }
        out.loop = j["loop"].get<bool>();
    }
    return true;
}

std::shared_ptr<SpriteAnimatorController> loadController(const ResourceFile& f, std::string& err) {
    nlohmann::json j;
    if (!JsonFile::read(f.file, j, err)) return nullptr;
    return SpriteAnimatorController::parse(j, f.file.string(), err);
}

// The comma expression runs the registration while statics are initialised; the bool exists only
// to give it a place to run.
const bool g_controllerLoader =
    (Resources::registerLoader<SpriteAnimatorController>({".json"}, loadController), true);

}  // namespace

// Null for a clip without frames. The pointer leads into `frames`, so it lasts only until that
// vector changes.
const std::shared_ptr<Sprite>* SpriteClip::frameAt(float t) const {
    if (frames.empty()) return nullptr;
    auto n = static_cast<int64_t>(frames.size());
    // At 12 frames a second, t = 0.5 gives index 6: with 4 frames a looping clip shows 6 % 4 = 2,
    // the others stay on 3. The small addition keeps a time that rounding left just under a frame
    // boundary from showing the previous frame.
    auto i = static_cast<int64_t>(std::floor(std::max(0.0f, t) * frameRate + 1e-4f));
    i = loop ? i % n : std::min(i, n - 1);
    return &frames[static_cast<size_t>(i)];
}

std::shared_ptr<SpriteAnimatorController> SpriteAnimatorController::parse(const nlohmann::json& j,
                                                                          const std::string& file,
                                                                          std::string& err) {
    if (!j.is_object()) {
        err = file + ": a sprite animation controller must be a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<SpriteAnimatorController>();
    if (!j.contains("clip")) {
        err = file + ": clip: missing";
        return nullptr;
    }
    if (!parseClip(j["clip"], file + ": clip", c->clip, err)) return nullptr;
    if (j.contains("parameter")) {
        if (!j["parameter"].is_string()) {
            err = file + ": parameter: expected a name";
            return nullptr;
        }
        c->parameter = j["parameter"].get<std::string>();
        if (!j.contains("whenTrue")) {
            err = file + ": whenTrue: missing (the clip shown while the parameter is true)";
            return nullptr;
        }
        if (!parseClip(j["whenTrue"], file + ": whenTrue", c->whenTrue, err)) return nullptr;
    }
    return c;
}

const SpriteClip* SpriteAnimator::currentClip() const {
    if (!controller) return nullptr;
    return _flag && controller->hasSecondClip() ? &controller->whenTrue : &controller->clip;
}

void SpriteAnimator::setController(std::shared_ptr<SpriteAnimatorController> c) {
    controller = std::move(c);
    _time = 0;
    _flag = false;
    show();
}

void SpriteAnimator::setBool(const std::string& name, bool value) {
    // An unchanged value returns early, so calling this every frame does not restart the clip.
    if (!controller || name != controller->parameter || value == _flag) return;
    _flag = value;
    _time = 0;
    show();
}

bool SpriteAnimator::getBool(const std::string& name) const {
    return controller && name == controller->parameter && _flag;
}

void SpriteAnimator::show() {
    const SpriteClip* clip = currentClip();
    const std::shared_ptr<Sprite>* frame = clip ? clip->frameAt(_time) : nullptr;
    // With no frame to show, the last sprite stays in place.
    if (!frame) return;
    if (auto* r = getComponent<SpriteRenderer>()) {
        if (r->sprite != *frame) r->sprite = *frame;
    } else if (auto* img = getComponent<Image>()) {
        if (img->sprite != *frame) img->sprite = *frame;
    }
}

void SpriteAnimator::start() {
    show();
}

void SpriteAnimator::update() {
    if (!controller) return;
    _time += Time::deltaTime() * speed;
    show();
}

}  // namespace lw
