/*
 * Turns a skeleton's JSON into shared SkeletonData and hooks that into the resource system. A
 * reader walks the document in dependency order, bones, slots, attachments, setup pictures,
 * animations, swapping names for indices as it goes, so each section can refer only to what has
 * been stored before it. Checking and filling happen in one pass: each helper returns false once a
 * fault is recorded, the callers pass that false straight up, and parse then drops the half-filled
 * object. A static initialiser registers the loader together with a prefetch job, which parses
 * ahead of time and hands its result to the loader.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/platform/JsonFile.h"
#include "engine/render/Sprite.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Resources.h"

namespace lw {

using nlohmann::json;

// Linear search by exact name, giving the position in this slot's own list. The same name in
// another slot may have another index, so a result means nothing without its slot.
int SlotData::findAttachment(std::string_view n) const {
    for (size_t i = 0; i < attachments.size(); ++i) {
        if (attachments[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// Also called while bones are still being read, when it sees just the ones stored so far. The
// reader relies on that both to spot duplicate names and to make parents come first.
int SkeletonData::findBone(std::string_view n) const {
    for (size_t i = 0; i < _bones.size(); ++i) {
        if (_bones[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// The index stays valid because slots are only appended while reading and not reordered
// afterwards; attachments and slot timelines are tied to their slot through it.
int SkeletonData::findSlot(std::string_view n) const {
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the animation list itself, so it is good only while this SkeletonData is
// alive. Keep the owning shared_ptr for as long as the pointer is in use.
const Animation* SkeletonData::findAnimation(std::string_view n) const {
    for (const Animation& a : _animations) {
        if (a.name == n) return &a;
    }
    return nullptr;
}

// Reads the format into SkeletonData, stopping at the first fault with its JSON path.
class SkeletonDataReader {
public:
    // Keeps a reference to `out`, which must outlive the reader and start out empty: slot
    // positions in the JSON are later used directly as indices into the stored slots.
    SkeletonDataReader(SkeletonData& out, std::string file) : _out(out), _file(std::move(file)) {}

    // Every section is optional, so `{}` reads as a skeleton with no bones. After a false return
    // the output is partly filled, with lengths still in pixels, and must be thrown away.
    bool read(const json& j) {
        if (!j.is_object()) return fail("$", "expected an object");
        if (!allowKeys(j, "$", {"pixelsPerUnit", "bones", "slots", "attachments", "animations"})) {
            return false;
        }
        float ppu = SkeletonData::kDefaultPixelsPerUnit;
        if (!optNumber(j, "pixelsPerUnit", "$", ppu)) return false;
        // Lengths are divided by it: a vanishing one would make every length absurd.
        if (ppu < SkeletonData::kMinPixelsPerUnit)
            return fail("$.pixelsPerUnit", "must be at least 0.01");
        // The order of these calls matters. Slots look up bones, attachments look up slots, and
        // animations look up all three, so moving one earlier would make valid names fail as
        // unknown.
        if (j.contains("bones") && !readBones(j["bones"], "$.bones")) return false;
        if (j.contains("slots") && !readSlots(j["slots"], "$.slots")) return false;
        if (j.contains("attachments") && !readAttachments(j["attachments"], "$.attachments"))
            return false;
        // Has to wait until the attachments are in: a slot names its setup picture, but the
        // pictures are listed in a later section.
        if (!resolveSetupAttachments(j)) return false;
        if (j.contains("animations") && !readAnimations(j["animations"], "$.animations")) {
            return false;
        }
        // Runs once, after everything has been read, so each length is scaled exactly once and the
        // range checks before it apply to the numbers as written in the file.
        toUnits(1 / ppu);
        return true;
    }

    const std::string& error() const { return _error; }

private:
    // Lengths are written in picture pixels; the runtime works in the object's local units.
    void toUnits(float k) {
        // With the default 100 pixels per unit k is 0.01, so a bone at x = 250 ends up at 2.5.
        // Rotations and scale factors have no length in them and stay as they are.
        for (BoneData& b : _out._bones) {
            b.x *= k;
            b.y *= k;
        }
        for (SlotData& s : _out._slots) {
            for (RegionAttachment& a : s.attachments) {
                a.x *= k;
                a.y *= k;
                a.width *= k;
                a.height *= k;
            }
        }
        // Only translate keys carry lengths. Their values change while times and curves do not, so
        // the timing of the movement is unaffected.
        for (Animation& a : _out._animations) {
            for (BoneTranslateTimeline& tl : a.translates) {
                for (auto& key_ : tl.keys.keys)
                    key_.value = key_.value * k;
            }
        }
    }

    // Returns false so that callers can write `return fail(...)`. Since they all leave at once,
    // the first message is the one kept, for example `rig.json: $.bones[2].x: expected a number`.
    bool fail(const std::string& path, const std::string& what) {
        _error = _file + ": " + path + ": " + what;
        return false;
    }

    // Builds the path shown in messages: key("$.bones[0]", "x") gives "$.bones[0].x", and
    // index("$.bones", 2) gives "$.bones[2]".
    static std::string key(const std::string& path, const std::string& k) { return path + "." + k; }
    static std::string index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    // Turns a misspelt key into an error instead of a silently used default: "scalex" on a bone is
    // refused, not ignored. `obj` must already be known to be an object, because key() on an
    // iterator of another JSON type throws. A new key in the format has to be added to the
    // matching list as well as read.
    bool allowKeys(const json& obj, const std::string& path,
                   std::initializer_list<const char*> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || it.key() == a;
            if (!ok) return fail(key(path, it.key()), "unknown key");
        }
        return true;
    }

    // Within ±limit: lengths, times and the rest by default, angles and scales by their own.
    bool number(const json& v, const std::string& path, float& out,
                float limit = SkeletonData::kMaxValue) {
        // The range is tested on the double, before narrowing, and includes both ends. With the
        // rotation limit of 36000, -36000 passes and 36000.001 is refused, although as a float the
        // latter would round to 36000 and slip through.
        if (!v.is_number()) return fail(path, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) return fail(path, "expected a finite number");
        if (!(std::fabs(d) <= limit)) {
            // Goes through an integer so that the message says 36000 and not 36000.000000.
            const auto l = std::to_string(static_cast<long long>(limit));
            return fail(path, "must lie within -" + l + " and " + l);
        }
        out = static_cast<float>(d);
        return true;
    }

    // An absent key leaves `out` alone, so the default set in the data struct stands. A key that
    // is present must hold a number; an explicit null fails.
    bool optNumber(const json& obj, const char* k, const std::string& path, float& out,
                   float limit = SkeletonData::kMaxValue) {
        return !obj.contains(k) || number(obj[k], key(path, k), out, limit);
    }

    // contains() has to come first: indexing a const json object with a key it lacks is not
    // allowed. The type test likewise guards the string conversion, which throws on other types.
    bool name(const json& obj, const std::string& path, std::string& out) {
        if (!obj.contains("name") || !obj["name"].is_string() ||
            obj["name"].get<std::string>().empty()) {
            return fail(key(path, "name"), "expected a non-empty string");
        }
        out = obj["name"].get<std::string>();
        return true;
    }

    // The string test short-circuits before get(), which would throw on a number or a list.
    bool color(const json& v, const std::string& path, Color& out) {
        if (!v.is_string() || !Color::fromHex(v.get<std::string>().c_str(), out)) {
            return fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        return true;
    }

    // Exactly two elements are required, so the indexing below stays in range. `limit` applies to
    // x and y separately, not to the length of the vector.
    bool vec2(const json& v, const std::string& path, Vec2& out,
              float limit = SkeletonData::kMaxValue) {
        if (!v.is_array() || v.size() != 2) return fail(path, "expected [x, y]");
        return number(v[0], index(path, 0), out.x, limit) &&
               number(v[1], index(path, 1), out.y, limit);
    }

    // Bones are stored in file order, and that order becomes their index. Because a parent must
    // already be stored, every parent index is smaller than its child's, so one forward pass over
    // the list meets parents before children and no cycle can form.
    bool readBones(const json& arr, const std::string& path) {
        if (!arr.is_array()) return fail(path, "expected a list");
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& b = arr[i];
            std::string p = index(path, i);
            if (!b.is_object()) return fail(p, "expected an object");
            if (!allowKeys(b, p, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}))
                return false;
            BoneData d;
            if (!name(b, p, d.name)) return false;
            // The bone itself is not stored yet, so any match is a real duplicate. Names must be
            // unique because slots, parents and timelines refer to bones by name.
            if (_out.findBone(d.name) >= 0)
                return fail(key(p, "name"), "bone \"" + d.name + "\" is defined twice");
            // An absent parent and an explicit null both leave the index at -1, a root. For bones
            // root, arm, hand, a hand with parent "arm" gets 1; a bone naming itself fails, as it
            // is not in the list yet.
            if (b.contains("parent") && !b["parent"].is_null()) {
                if (!b["parent"].is_string()) return fail(key(p, "parent"), "expected a bone name");
                d.parent = _out.findBone(b["parent"].get<std::string>());
                if (d.parent < 0) {
                    return fail(key(p, "parent"), "no earlier bone \"" +
                                                      b["parent"].get<std::string>() +
                                                      "\" (parents come first)");
                }
            }
            if (!optNumber(b, "x", p, d.x) || !optNumber(b, "y", p, d.y) ||
                !optNumber(b, "rotation", p, d.rotation, SkeletonData::kMaxRotation) ||
                !optNumber(b, "scaleX", p, d.scaleX, SkeletonData::kMaxScale) ||
                !optNumber(b, "scaleY", p, d.scaleY, SkeletonData::kMaxScale)) {
                return false;
            }
            _out._bones.push_back(std::move(d));
        }
        return true;
    }

    // Stores exactly one SlotData per list entry or fails, so entry i of the JSON and stored slot
    // i are the same slot. Skipping an entry here would break the lookup of setup attachments.
    bool readSlots(const json& arr, const std::string& path) {
        if (!arr.is_array()) return fail(path, "expected a list");
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& s = arr[i];
            std::string p = index(path, i);
            if (!s.is_object()) return fail(p, "expected an object");
            if (!allowKeys(s, p, {"name", "bone", "color", "attachment"})) return false;
            SlotData d;
            if (!name(s, p, d.name)) return false;
            if (_out.findSlot(d.name) >= 0)
                return fail(key(p, "name"), "slot \"" + d.name + "\" is defined twice");
            if (!s.contains("bone") || !s["bone"].is_string())
                return fail(key(p, "bone"), "expected a bone name");
            d.bone = _out.findBone(s["bone"].get<std::string>());
            if (d.bone < 0)
                return fail(key(p, "bone"), "no bone \"" + s["bone"].get<std::string>() + "\"");
            if (s.contains("color") && !color(s["color"], key(p, "color"), d.color)) return false;
            // Only the type is checked at this point. The name cannot be resolved until the
            // attachments have been read, and the later step counts on finding a string or null
            // here.
            if (s.contains("attachment") && !s["attachment"].is_null() &&
                !s["attachment"].is_string()) {
                return fail(key(p, "attachment"), "expected an attachment name or null");
            }
            _out._slots.push_back(std::move(d));
        }
        return true;
    }

    // The outer keys are slot names, the inner ones attachment names. nlohmann's json iterates
    // objects in sorted key order, so an attachment's index follows its name and not its place in
    // the file; refer to pictures by name when writing data.
    bool readAttachments(const json& obj, const std::string& path) {
        if (!obj.is_object()) return fail(path, "expected an object of slots");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            std::string sp = key(path, it.key());
            int slot = _out.findSlot(it.key());
            if (slot < 0) return fail(sp, "no slot \"" + it.key() + "\"");
            if (!it->is_object()) return fail(sp, "expected an object of attachments");
            // The reference stays valid through the inner loop because no slot is added any more;
            // only this slot's own attachment list grows.
            SlotData& sd = _out._slots[static_cast<size_t>(slot)];
            for (auto at = it->begin(); at != it->end(); ++at) {
                std::string ap = key(sp, at.key());
                const json& a = *at;
                if (!a.is_object()) return fail(ap, "expected an object");
                if (!allowKeys(
                        a, ap,
                        {"image", "x", "y", "rotation", "scaleX", "scaleY", "width", "height"})) {
                    return false;
                }
                RegionAttachment r;
                r.name = at.key();
                if (!a.contains("image") || !a["image"].is_string() ||
                    a["image"].get<std::string>().empty()) {
                    return fail(key(ap, "image"), "expected a picture's resource path");
                }
                r.image = a["image"].get<std::string>();
                if (!optNumber(a, "x", ap, r.x) || !optNumber(a, "y", ap, r.y) ||
                    !optNumber(a, "rotation", ap, r.rotation, SkeletonData::kMaxRotation) ||
                    !optNumber(a, "scaleX", ap, r.scaleX, SkeletonData::kMaxScale) ||
                    !optNumber(a, "scaleY", ap, r.scaleY, SkeletonData::kMaxScale)) {
                    return false;
                }
                // Unlike position, rotation and scale, both sizes are required. Zero is accepted,
                // negative values are not.
                for (const char* k : {"width", "height"}) {
                    float& v = std::string_view(k) == "width" ? r.width : r.height;
                    if (!a.contains(k))
                        return fail(key(ap, k), "missing (the picture's size in design units)");
                    if (!number(a[k], key(ap, k), v)) return false;
                    if (v < 0) return fail(key(ap, k), "must not be negative");
                }
                sd.attachments.push_back(std::move(r));
            }
        }
        return true;
    }

    // Second pass over the slots, turning setup attachment names into indices within each slot. It
    // reads the JSON without type checks because readSlots has already refused anything but a list
    // of objects whose attachment is a string or null.
    bool resolveSetupAttachments(const json& j) {
        if (!j.contains("slots")) return true;
        const json& arr = j["slots"];
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& s = arr[i];
            // Absent or null keeps the default of -1, an empty slot in the setup pose.
            if (!s.contains("attachment") || s["attachment"].is_null()) continue;
            SlotData& sd = _out._slots[i];
            std::string n = s["attachment"].get<std::string>();
            sd.attachment = sd.findAttachment(n);
            if (sd.attachment < 0) {
                return fail(key(index("$.slots", i), "attachment"),
                            "slot \"" + sd.name + "\" has no attachment \"" + n + "\"");
            }
        }
        return true;
    }

    // Without a "curve" key the Curve keeps its default. Otherwise it is one of two exact words or
    // four numbers; another word falls through to the list test and fails there.
    bool curve(const json& k, const std::string& path, Curve& out) {
        if (!k.contains("curve")) return true;
        const json& c = k["curve"];
        std::string p = key(path, "curve");
        if (c.is_string() && c.get<std::string>() == "linear") {
            out.type = Curve::Type::Linear;
            return true;
        }
        if (c.is_string() && c.get<std::string>() == "stepped") {
            out.type = Curve::Type::Stepped;
            return true;
        }
        if (!c.is_array() || c.size() != 4) {
            return fail(p, "expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
        }
        out.type = Curve::Type::Bezier;
        if (!number(c[0], index(p, 0), out.cx1) || !number(c[1], index(p, 1), out.cy1) ||
            !number(c[2], index(p, 2), out.cx2) || !number(c[3], index(p, 3), out.cy2)) {
            return false;
        }
        // Only the two x values are confined, which keeps the curve from running backwards in
        // time. The y values may leave [0, 1], so a movement can overshoot its target and come
        // back.
        if (out.cx1 < 0 || out.cx1 > 1) return fail(index(p, 0), "must lie in [0, 1]");
        if (out.cx2 < 0 || out.cx2 > 1) return fail(index(p, 2), "must lie in [0, 1]");
        return true;
    }

    // Reads a list of keys, calling `value(json, path, V&)` for each value.
    template <class V, class ReadValue>
    bool keys(const json& arr, const std::string& path, std::vector<Key<V>>& out, ReadValue value) {
        // An empty list is refused, so every stored timeline has at least one key. `out` should be
        // empty on entry, since the order check compares against its last element.
        if (!arr.is_array() || arr.empty()) return fail(path, "expected a non-empty list of keys");
        for (size_t i = 0; i < arr.size(); ++i) {
            const json& k = arr[i];
            std::string p = index(path, i);
            if (!k.is_object()) return fail(p, "expected an object");
            if (!allowKeys(k, p, {"time", "value", "curve"})) return false;
            Key<V> key_;
            if (!optNumber(k, "time", p, key_.time)) return false;
            if (key_.time < 0) return fail(key(p, "time"), "must not be negative");
            // Equal times are allowed: 0, 0.5, 0.5 passes and 0.5, 0.2 fails. The keys are not
            // sorted here, so the order in the file is the order that is kept.
            if (!out.empty() && key_.time < out.back().time)
                return fail(key(p, "time"), "keys must be in time order");
            if (!k.contains("value")) return fail(key(p, "value"), "missing");
            // `value` checks and converts the JSON and reports its own faults under the path it is
            // given, which lets one loop serve floats, pairs, colours and attachment indices.
            if (!value(k["value"], key(p, "value"), key_.value)) return false;
            if (!curve(k, p, key_.curve)) return false;
            out.push_back(key_);
        }
        return true;
    }

    // Each animation is built in a local and moved into the list only when it has been read whole.
    // Names need no duplicate check, being keys of a JSON object.
    bool readAnimations(const json& obj, const std::string& path) {
        if (!obj.is_object()) return fail(path, "expected an object of animations");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            Animation a;
            a.name = it.key();
            if (!readAnimation(*it, key(path, it.key()), a)) return false;
            _out._animations.push_back(std::move(a));
        }
        return true;
    }

    bool readAnimation(const json& obj, const std::string& path, Animation& a) {
        if (!obj.is_object()) return fail(path, "expected an object");
        if (!allowKeys(obj, path, {"duration", "bones", "slots"})) return false;
        // These adapters give `keys` a reader with the right limit for each timeline: rotations up
        // to 36000 degrees, scale factors up to 10000, the rest the default 100000.
        auto num = [this](const json& v, const std::string& p, float& out) {
            return number(v, p, out);
        };
        auto angle = [this](const json& v, const std::string& p, float& out) {
            return number(v, p, out, SkeletonData::kMaxRotation);
        };
        auto pair = [this](const json& v, const std::string& p, Vec2& out) {
            return vec2(v, p, out);
        };
        auto scale = [this](const json& v, const std::string& p, Vec2& out) {
            return vec2(v, p, out, SkeletonData::kMaxScale);
        };
        auto col = [this](const json& v, const std::string& p, Color& out) {
            return color(v, p, out);
        };
        if (obj.contains("bones")) {
            const json& bones = obj["bones"];
            std::string bp = key(path, "bones");
            if (!bones.is_object()) return fail(bp, "expected an object of bones");
            for (auto it = bones.begin(); it != bones.end(); ++it) {
                std::string p = key(bp, it.key());
                int bone = _out.findBone(it.key());
                if (bone < 0) return fail(p, "no bone \"" + it.key() + "\"");
                if (!it->is_object()) return fail(p, "expected an object of timelines");
                if (!allowKeys(*it, p, {"rotate", "translate", "scale"})) return false;
                // The three kinds are independent, so a bone may have any mix of them, each with
                // its own key times. An empty object is accepted and adds nothing.
                if (it->contains("rotate")) {
                    BoneRotateTimeline tl{bone, {}};
                    if (!keys(it->at("rotate"), key(p, "rotate"), tl.keys.keys, angle))
                        return false;
                    a.rotates.push_back(std::move(tl));
                }
                if (it->contains("translate")) {
                    BoneTranslateTimeline tl{bone, {}};
                    if (!keys(it->at("translate"), key(p, "translate"), tl.keys.keys, pair))
                        return false;
                    a.translates.push_back(std::move(tl));
                }
                if (it->contains("scale")) {
                    BoneScaleTimeline tl{bone, {}};
                    if (!keys(it->at("scale"), key(p, "scale"), tl.keys.keys, scale)) return false;
                    a.scales.push_back(std::move(tl));
                }
            }
        }
        if (obj.contains("slots")) {
            const json& slots = obj["slots"];
            std::string sp = key(path, "slots");
            if (!slots.is_object()) return fail(sp, "expected an object of slots");
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                std::string p = key(sp, it.key());
                int slot = _out.findSlot(it.key());
                if (slot < 0) return fail(p, "no slot \"" + it.key() + "\"");
                if (!it->is_object()) return fail(p, "expected an object of timelines");
                if (!allowKeys(*it, p, {"color", "alpha", "attachment"})) return false;
                if (it->contains("color")) {
                    SlotColorTimeline tl{slot, {}};
                    if (!keys(it->at("color"), key(p, "color"), tl.keys.keys, col)) return false;
                    a.colors.push_back(std::move(tl));
                }
                if (it->contains("alpha")) {
                    SlotAlphaTimeline tl{slot, {}};
                    if (!keys(it->at("alpha"), key(p, "alpha"), tl.keys.keys, num)) return false;
                    a.alphas.push_back(std::move(tl));
                }
                if (it->contains("attachment")) {
                    // Names are looked up in this slot's attachments only. The adapter below keeps
                    // this reference, which holds because the slot list no longer changes while
                    // animations are read.
                    const SlotData& sd = _out._slots[static_cast<size_t>(slot)];
                    auto att = [this, &sd](const json& v, const std::string& vp, int& out) {
                        // Null means that the slot shows nothing from this key on, stored as -1. A
                        // failed lookup also gives -1, so the test below is what keeps a mistyped
                        // name from passing as an empty slot.
                        if (v.is_null()) {
                            out = -1;
                            return true;
                        }
                        if (!v.is_string()) return fail(vp, "expected an attachment name or null");
                        out = sd.findAttachment(v.get<std::string>());
                        if (out < 0) {
                            return fail(vp, "slot \"" + sd.name + "\" has no attachment \"" +
                                                v.get<std::string>() + "\"");
                        }
                        return true;
                    };
                    // Read as ordinary keys first to share the time and order checks, then copied
                    // as time and index alone. Pictures switch and cannot blend, so a curve on
                    // such a key is checked but not kept.
                    std::vector<Key<int>> steps;
                    if (!keys(it->at("attachment"), key(p, "attachment"), steps, att)) return false;
                    SlotAttachmentTimeline tl;
                    tl.slot = slot;
                    for (const auto& k : steps)
                        tl.steps.push_back({k.time, k.value});
                    a.attachments.push_back(std::move(tl));
                }
            }
        }
        // Both calls work on the timelines filled above and so come after the last of them; a new
        // kind of timeline has to be read before this point.
        a.buildCurveTables();
        a.duration = a.lastKeyTime();
        // A written duration replaces the one taken from the keys, and the two are not compared:
        // with a last key at 1.2 s, a duration of 2 makes the animation last 2 s.
        if (obj.contains("duration")) {
            if (!number(obj["duration"], key(path, "duration"), a.duration)) return false;
            if (a.duration < 0) return fail(key(path, "duration"), "must not be negative");
        }
        return true;
    }

    SkeletonData& _out;
    std::string _file;
    std::string _error;
};

// `error` is written only on failure, so test the returned pointer and not the string. The file
// name doubles as the skeleton's name until setName replaces it.
std::shared_ptr<SkeletonData> SkeletonData::parse(const json& j, const std::string& file,
                                                  std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    data->_name = file;
    SkeletonDataReader reader(*data, file);
    if (!reader.read(j)) {
        error = reader.error();
        return nullptr;
    }
    return data;
}

// Fails the same way whether the file cannot be read or its content is refused: null, with the
// reason in `error`.
std::shared_ptr<SkeletonData> SkeletonData::parseFile(const std::string& file, std::string& error) {
    json j;
    if (!JsonFile::read(file, j, error)) return nullptr;
    return parse(j, file, error);
}

namespace {

/// Reads and parses a skeleton file on the loader's workers.
class SkeletonFileJob : public LoadJob {
public:
    explicit SkeletonFileJob(std::string file) : _file(std::move(file)) {}
    std::shared_ptr<SkeletonData> data;
    std::string error;

protected:
    // Leaves the outcome in the two public fields for the loader to collect. The search for
    // pictures is not done here but in the loader, which also knows which file asked for the
    // skeleton.
    void run() override { data = SkeletonData::parseFile(_file, error); }

private:
    std::string _file;
};

// The value itself carries nothing; the constant exists so that its initialiser registers the
// loader and the prefetch during static initialisation.
const bool kSkeletonLoader = [] {
    Resources::registerLoader<SkeletonData>(
        {".json"}, [](const ResourceFile& f, std::string& error) -> std::shared_ptr<SkeletonData> {
            std::shared_ptr<SkeletonData> data;
            // A dynamic_cast of a null pointer gives null, so a file without a prefetched job
            // simply takes the direct route. The result is moved out, leaving the job empty, so a
            // job can be used once. If the job failed, its error is passed on and the file is not
            // parsed again.
            if (auto* read = dynamic_cast<SkeletonFileJob*>(f.prefetched.get())) {
                data = std::move(read->data);
                error = read->error;
            } else {
                data = SkeletonData::parseFile(f.file.string(), error);
            }
            if (!data) return data;
            // From here on messages name the resource path instead of the file on disk.
            data->setName(f.path);
            // Reported once here, with the files involved, rather than as a blank slot later.
            const auto& asking = Resources::loadingFiles();
            // The second entry from the end is named as the one asking, so for [scene, rig] the
            // warning names scene. The size test also keeps size() - 2 from wrapping around when
            // the list is shorter.
            const std::string by =
                asking.size() >= 2 ? " (asked for by " + asking[asking.size() - 2] + ")" : "";
            // Pictures are only located here, not loaded. One that cannot be found gives a
            // warning, and the skeleton is still returned with all its slots.
            for (const SlotData& s : data->slots()) {
                for (const RegionAttachment& a : s.attachments) {
                    if (!a.image.empty() && !Resources::locate(typeid(Sprite), a.image)) {
                        Log::warning(f.file.string() + ": slot \"" + s.name + "\": attachment \"" +
                                     a.name + "\": picture not found: " + a.image + by);
                    }
                }
            }
            return data;
        });
    // The job gets the same path string that the direct route would parse, so both ways produce
    // the same data and the same error text.
    Resources::addPrefetch(typeid(SkeletonData), [](const ResourceFile& f) {
        return std::make_shared<SkeletonFileJob>(f.file.string());
    });
    return true;
}();
}  // namespace

}  // namespace lw
