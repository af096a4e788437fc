#pragma once
// What every game line's asset test checks, on a table of the resources its templates name:
// each picture, skeleton, template and clip loads (rigs with the animations, bones and slots the
// game reads, voices in both language folders), every rig part is a picture of its drawn size,
// loops close, and voices stand out of the music and the effects. ArtScreens draws pictures and
// rigs into PNGs under <build>/art-preview for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Loudness.h"
#include "app/audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/render/DesignSize.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/testing/HeadlessRunner.h"

namespace lw::testing {

enum class Kind { Picture, Skeleton, Voice, Effect, Template };

struct Asset {
    Kind kind;
    // Resource path; for voices the path under the line's Korean and English folders.
    std::string path;
    // Skeletons: animation names, then "bone:NAME" or "slot:NAME" the games read.
    std::vector<std::string> needs = {};
};

/// The line's language folders ("Game/Rescue/", "Game/Rescue_En/").
struct Folders {
    std::string korean, english;
};

inline std::vector<const Asset*> ofKind(const std::vector<Asset>& table, Kind kind) {
    std::vector<const Asset*> out;
    for (const Asset& a : table) {
        if (a.kind == kind) out.push_back(&a);
    }
    return out;
}

inline std::shared_ptr<SkeletonData> loadRig(const std::string& path) {
    return Resources::load<SkeletonData>(path);
}

/// The source tree's assets, with a headless audio device.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::setHeadless(true);
        Resources::setRoot(LW_SOURCE_ASSETS);
    }
    void TearDown() override {
        Resources::unloadAll();
        AudioDevice::setBackend(AudioBackend::Auto);
        Resources::setRoot("assets");
    }
};

/// The names (before the ':') of the clips a list file of tools/audio names ("effects.txt",
/// "voices/colour.ko.txt"), comments and blank lines left out.
inline std::vector<std::string> clipNames(const std::string& file) {
    std::ifstream in(std::filesystem::path(LW_SOURCE_ASSETS) / ".." / "tools" / "audio" / file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line.substr(0, line.find(':')));
    }
    return out;
}

/// The steps load their effects from their language's folder: each shared effect under
/// `common` (a Korean folder) is listed with its English twin and both load. The count of them.
inline size_t expectStepEffectsUnderBothFolders(const Folders& folders, const std::string& common) {
    size_t n = 0;
    for (const std::string& name : clipNames("effects.txt")) {
        if (!name.starts_with(common)) continue;
        const std::string first = name.substr(0, name.find(','));
        const std::string english = folders.english + first.substr(folders.korean.size());
        EXPECT_NE(name.find(", " + english), std::string::npos)
            << name << ": the same clip in the English folder";
        for (const std::string& path : {first, english}) {
            auto clip = Resources::load<AudioClip>(path);
            EXPECT_TRUE(clip) << path;
            if (clip) {
                EXPECT_LE(clip->length(), 16.0) << path;
            }
        }
        ++n;
    }
    return n;
}

/// Every entry of `table` loads and has what the games read.
inline void expectAssetsLoad(const std::vector<Asset>& table, const Folders& folders) {
    constexpr double kMinClip = 0.02;
    constexpr double kMinVoice = 0.5;
    constexpr double kMaxVoice = 8.0;
    constexpr double kMaxLoop = 16.0;
    HeadlessRunner run;
    for (const Asset& a : table) {
        SCOPED_TRACE(a.path);
        switch (a.kind) {
            case Kind::Picture: {
                auto sprite = Resources::load<Sprite>(a.path);
                ASSERT_NE(sprite, nullptr);
                EXPECT_GT(sprite->size().x, 0);
                break;
            }
            case Kind::Skeleton: {
                auto rig = loadRig(a.path);
                ASSERT_NE(rig, nullptr);
                for (const std::string& n : a.needs) {
                    if (n.starts_with("bone:")) {
                        EXPECT_GE(rig->findBone(n.substr(5)), 0) << n;
                    } else if (n.starts_with("slot:")) {
                        EXPECT_GE(rig->findSlot(n.substr(5)), 0) << n;
                    } else {
                        EXPECT_NE(rig->findAnimation(n), nullptr) << "animation " << n;
                    }
                }
                break;
            }
            case Kind::Template:
                EXPECT_NE(Template::load(a.path), nullptr);
                break;
            case Kind::Voice:
                for (const std::string& folder : {folders.korean, folders.english}) {
                    std::string path = folder + a.path;
                    auto clip = Resources::load<AudioClip>(path);
                    ASSERT_NE(clip, nullptr) << path;
                    EXPECT_GE(clip->length(), kMinVoice) << path;
                    EXPECT_LE(clip->length(), kMaxVoice) << path;
                }
                break;
            case Kind::Effect: {
                auto clip = Resources::load<AudioClip>(a.path);
                ASSERT_NE(clip, nullptr);
                EXPECT_GE(clip->length(), kMinClip);
                EXPECT_LE(clip->length(), kMaxLoop);
                break;
            }
        }
    }
}

/// A voice file in the Korean and the English folder for the same line, never only one; no
/// picture in the English folder but the `twins` (paths under both folders, without extension,
/// that a step loads from its language's folder), which must be the Korean ones unchanged.
inline void expectVoicesInBothLanguagesAndPicturesOnce(const std::vector<Asset>& table,
                                                       const Folders& folders,
                                                       const std::vector<std::string>& twins = {}) {
    namespace fs = std::filesystem;
    for (const Asset* a : ofKind(table, Kind::Voice)) {
        for (const std::string& folder : {folders.korean, folders.english}) {
            EXPECT_TRUE(Resources::locate(folder + a->path, {".ogg"})) << folder << a->path;
        }
    }
    fs::path english = fs::path(LW_SOURCE_ASSETS) / folders.english;
    if (!fs::exists(english)) return;
    const fs::path korean = fs::path(LW_SOURCE_ASSETS) / folders.korean;
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& e : fs::recursive_directory_iterator(english)) {
        std::string ext = e.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        fs::path rel = fs::relative(e.path(), english);
        const std::string name = fs::path(rel).replace_extension().generic_string();
        if (std::find(twins.begin(), twins.end(), name) != twins.end()) {
            EXPECT_EQ(bytes(e.path()), bytes(korean / rel)) << e.path() << ": the Korean picture";
            continue;
        }
        ADD_FAILURE() << e.path() << ": pictures live once, in the Korean folder";
    }
}

/// A clip's resource path, its loudness and its peak (dB, Loudness.h).
struct Measured {
    std::string path;
    double loudness;
    double peak = -100;
};

/// How far a voice stands above what plays with it (dB): every music loop as the app plays it,
/// and every effect of its line.
inline constexpr double kVoiceOverMusic = 6;
inline constexpr double kVoiceOverEffect = 3;
/// How far a voice may be from the line's middle voice (dB): a line's voices sound alike loud.
inline constexpr double kVoiceSpread = 1.5;
/// A peak this close to full scale (dB) is a clipped clip.
inline constexpr double kClipped = -0.05;

/// What is wrong with the levels, the music taken at `musicVolume`: a voice too close to an
/// effect or a loop (for the quietest voice each effect or loop too loud for it, for the loudest
/// effect and loop each voice too quiet), a voice far from the others, a clipped clip.
inline std::vector<std::string> loudnessFaults(const std::vector<Measured>& voices,
                                               const std::vector<Measured>& effects,
                                               const std::vector<Measured>& music,
                                               float musicVolume) {
    std::set<std::string> faults;
    auto say = [&](auto... parts) {
        std::ostringstream f;
        f.precision(3);
        (f << ... << parts);
        faults.insert(f.str());
    };
    auto byLoudness = [](const Measured& a, const Measured& b) { return a.loudness < b.loudness; };
    auto against = [&](const std::vector<Measured>& others, double atVolume, double margin,
                       const char* kind) {
        if (voices.empty() || others.empty()) return;
        const Measured& quietest = *std::min_element(voices.begin(), voices.end(), byLoudness);
        const Measured& loudest = *std::max_element(others.begin(), others.end(), byLoudness);
        auto check = [&](const Measured& v, const Measured& o) {
            const double heard = o.loudness + atVolume;
            if (v.loudness - heard < margin)
                say("voice ", v.path, " (", v.loudness, " dB) is ", v.loudness - heard, " dB over ",
                    kind, " ", o.path, " (", heard, " dB as played), not ", margin);
        };
        for (const Measured& o : others)
            check(quietest, o);
        for (const Measured& v : voices)
            check(v, loudest);
    };
    against(effects, 0, kVoiceOverEffect, "effect");
    against(music, 20 * std::log10(musicVolume), kVoiceOverMusic, "music");
    if (!voices.empty()) {
        std::vector<Measured> sorted = voices;
        std::sort(sorted.begin(), sorted.end(), byLoudness);
        const double middle = sorted[sorted.size() / 2].loudness;
        for (const Measured& v : voices) {
            if (std::abs(v.loudness - middle) > kVoiceSpread)
                say("voice ", v.path, " (", v.loudness, " dB) is ", v.loudness - middle,
                    " dB off the line's voices (", middle, " dB)");
        }
    }
    for (const auto* kind : {&voices, &effects, &music}) {
        for (const Measured& m : *kind) {
            if (m.peak >= kClipped) say(m.path, " clips (peak ", m.peak, " dB)");
        }
    }
    return {faults.begin(), faults.end()};
}

/// The loudness of each clip at `paths` (loaded through Resources under a HeadlessRunner).
inline std::vector<Measured> measureClips(const std::vector<std::string>& paths) {
    std::vector<Measured> out;
    for (const std::string& path : paths) {
        auto clip = Resources::load<AudioClip>(path);
        if (!clip) {
            ADD_FAILURE() << path << ": no clip";
            continue;
        }
        out.push_back({path, loudnessOf(*clip), peakOf(clip->samples())});
    }
    return out;
}

/// Every music loop under the source assets' Sound/Bgm, as resource paths.
inline std::vector<std::string> musicLoops() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(LW_SOURCE_ASSETS) / "Sound/Bgm")) {
        if (e.path().extension() == ".ogg") out.push_back("Sound/Bgm/" + e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// Each of `voices` stands out of each of `effects` and of every music loop as the app plays it,
/// the voices are alike loud and nothing clips (loudnessFaults).
inline void expectVoicesStandOutOf(const std::vector<std::string>& voices,
                                   const std::vector<std::string>& effects) {
    HeadlessRunner run;
    const std::vector<std::string> loops = musicLoops();
    ASSERT_FALSE(loops.empty());
    const auto faults = loudnessFaults(measureClips(voices), measureClips(effects),
                                       measureClips(loops), app::SoundManager::kMusicVolume);
    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " level faults:" << all;
}

/// The voices of `table`, in both languages, stand out of its effects and of the music.
inline void expectVoicesStandOut(const std::vector<Asset>& table, const Folders& folders) {
    std::vector<std::string> voices, effects;
    for (const Asset* a : ofKind(table, Kind::Voice)) {
        voices.push_back(folders.korean + a->path);
        voices.push_back(folders.english + a->path);
    }
    for (const Asset* a : ofKind(table, Kind::Effect))
        effects.push_back(a->path);
    ASSERT_FALSE(voices.empty());
    expectVoicesStandOutOf(voices, effects);
}

/// Every part a rig of `table` draws is a picture of the size the rig draws it at.
inline void expectRigPartsSized(const std::vector<Asset>& table) {
    constexpr float kTol = 0.01f;
    for (const Asset* a : ofKind(table, Kind::Skeleton)) {
        SCOPED_TRACE(a->path);
        auto rig = loadRig(a->path);
        ASSERT_NE(rig, nullptr);
        for (const SlotData& slot : rig->slots()) {
            for (const RegionAttachment& att : slot.attachments) {
                auto file = Resources::locate(att.image, {".svg"});
                ASSERT_TRUE(file) << slot.name << "/" << att.name << ": no picture " << att.image;
                std::ifstream in(file->file);
                std::stringstream text;
                text << in.rdbuf();
                std::string s = text.str();
                auto attr = [&](const std::string& key) {
                    size_t at = s.find(" " + key + "=\"");
                    return at == std::string::npos ? -1.0f
                                                   : std::stof(s.substr(at + key.size() + 3));
                };
                EXPECT_NEAR(attr("width"), att.width * SkeletonData::kDefaultPixelsPerUnit, kTol)
                    << att.image;
                EXPECT_NEAR(attr("height"), att.height * SkeletonData::kDefaultPixelsPerUnit, kTol)
                    << att.image;
            }
        }
    }
}

/// How far a looping bone may have turned and moved at the end of a pass and still look the
/// same (0: not at all); by default wheels and rotors turn whole turns and nothing moves.
struct LoopRepeat {
    std::function<float(const std::string& bone)> turn = [](const std::string&) { return 360.0f; };
    std::function<float(const std::string& bone)> shift = [](const std::string&) { return 0.0f; };
};

inline float wrapped(float d, float period) {
    return period > 0 ? std::remainder(d, period) : d;
}

/// Same pose; for the two ends of a loop (`loop` set), parts may differ by their repeat and
/// stepped pictures may differ (the next pass starts with its first key).
inline void expectSamePose(const Skeleton& a, const Skeleton& b, const std::string& what,
                           const LoopRepeat* loop = nullptr) {
    constexpr float kTol = 2e-3f;
    constexpr float kAngleTol = 0.05f;
    for (size_t i = 0; i < a.bones().size(); ++i) {
        const Bone& x = a.bones()[i];
        const Bone& y = b.bones()[i];
        const std::string& name = x.data().name;
        float dr = x.rotation - y.rotation;
        float dx = x.x - y.x;
        if (loop) {
            dr = wrapped(dr, loop->turn(name));
            dx = wrapped(dx, loop->shift(name));
        }
        EXPECT_NEAR(dr, 0, kAngleTol) << what << " bone " << name;
        EXPECT_NEAR(dx, 0, kTol) << what << " bone " << name;
        EXPECT_NEAR(x.y, y.y, kTol) << what << " bone " << name;
        EXPECT_NEAR(x.scaleX, y.scaleX, kTol) << what << " bone " << name;
        EXPECT_NEAR(x.scaleY, y.scaleY, kTol) << what << " bone " << name;
    }
    for (size_t i = 0; i < a.slots().size(); ++i) {
        if (!loop) {
            EXPECT_EQ(a.slots()[i].attachment, b.slots()[i].attachment)
                << what << " slot " << a.slots()[i].data().name;
        }
        EXPECT_NEAR(a.slots()[i].color.a, b.slots()[i].color.a, kTol)
            << what << " slot " << a.slots()[i].data().name;
    }
}

struct Loop {
    std::string path;
    std::string anim;
};

/// Each looping animation ends where it starts.
inline void expectLoopsClose(const std::vector<Loop>& loops, const LoopRepeat& repeat = {}) {
    for (const Loop& l : loops) {
        SCOPED_TRACE(l.path + " " + l.anim);
        auto rig = loadRig(l.path);
        ASSERT_NE(rig, nullptr);
        const Animation* a = rig->findAnimation(l.anim);
        ASSERT_NE(a, nullptr);
        Skeleton start(rig), end(rig);
        a->apply(start, 0);
        a->apply(end, a->duration);
        expectSamePose(start, end, "loop", &repeat);
    }
}

/// Every animation of each rig of `table` keys what the others move, so switching without a
/// setup pose leaves nothing behind. `skip` names rigs that have their own test.
inline void expectSwitchingLeavesNothingBehind(const std::vector<Asset>& table,
                                               const std::vector<std::string>& skip = {}) {
    for (const Asset* a : ofKind(table, Kind::Skeleton)) {
        bool skipped = false;
        for (const std::string& s : skip)
            skipped |= s == a->path;
        if (skipped) continue;
        SCOPED_TRACE(a->path);
        auto rig = loadRig(a->path);
        ASSERT_NE(rig, nullptr);
        for (const Animation& from : rig->animations()) {
            for (const Animation& to : rig->animations()) {
                Skeleton moved(rig), fresh(rig);
                from.apply(moved, from.duration * 0.4f);
                to.apply(moved, 0.01f);
                to.apply(fresh, 0.01f);
                expectSamePose(moved, fresh, from.name + " -> " + to.name);
            }
        }
    }
}

/// Pictures and rigs put at design positions and drawn into PNGs to look at.
class ArtScreens : public AssetTest {
protected:
    static constexpr float kScale = 100;

    SpriteRenderer* picture(const std::string& path, float x, float y, int order = 0,
                            float sx = kScale, float sy = kScale) {
        GameObject* o = GameObject::create(path);
        _objects.push_back(o);
        o->transform().setLocalPosition({x - kDesignCentre.x, y - kDesignCentre.y, 0});
        o->transform().setLocalScale({sx, sy, 1});
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = Resources::load<Sprite>(path);
        r->sortingOrder = order;
        EXPECT_NE(r->sprite, nullptr) << path;
        return r;
    }

    SkeletonAnimation* rig(const std::string& path, const char* anim, float at, float x, float y,
                           int order = 10, float sx = kScale, float sy = kScale) {
        GameObject* o = GameObject::create(path);
        _objects.push_back(o);
        o->transform().setLocalPosition({x - kDesignCentre.x, y - kDesignCentre.y, 0});
        o->transform().setLocalScale({sx, sy, 1});
        auto* s = o->addComponent<SkeletonAnimation>();
        s->sortingOrder = order;
        s->setSkeletonData(Resources::load<SkeletonData>(path));
        EXPECT_TRUE(s->setAnimation(0, anim, true, at)) << path << " " << anim;
        return s;
    }

    /// Draws the frame, writes it for a person to look at and checks that `spots` (design
    /// positions) are drawn in something other than black.
    void shoot(const std::string& name, std::vector<Vec2> spots = {}) {
        run.step();
        auto dir = std::filesystem::path(LW_BINARY_DIR) / "art-preview";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Renderer::get().screenshot((dir / (name + ".png")).string()));
        std::vector<Pixel> px;
        int w = 0, h = 0;
        ASSERT_TRUE(Renderer::get().capture(px, w, h));
        for (Vec2 p : spots) {
            int sx = static_cast<int>(p.x / kDesignWidth * w);
            int sy = static_cast<int>((1 - p.y / kDesignHeight) * h);
            ASSERT_TRUE(sx >= 0 && sx < w && sy >= 0 && sy < h);
            Pixel c = px[static_cast<size_t>(sy) * w + sx];
            EXPECT_FALSE(c.r == 0 && c.g == 0 && c.b == 0) << name << " at " << p.x << "," << p.y;
        }
    }

    /// Removes everything placed so far.
    void clear() {
        for (GameObject* o : _objects)
            GameObject::destroy(o);
        _objects.clear();
        run.step();
    }

    HeadlessRunner run;
    std::vector<GameObject*> _objects;
};

}  // namespace lw::testing
