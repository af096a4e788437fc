#pragma once
// The shared, read-only description of a skeleton: bones, slots, region attachments and
// animations, read from our JSON format (see FORMAT.md beside this file).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"

namespace lw {

// Lengths below are in the object's local units (the file's pixels / pixels per unit).

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

/// A picture placed in its bone's space, centred on (x, y).
struct RegionAttachment {
    std::string name;
    std::string image;  // resource path of an SVG or PNG picture
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color{};
    int attachment = -1;  // index into `attachments` shown in the setup pose, or -1
    std::vector<RegionAttachment> attachments;
    /// The index of the attachment called `name`, or -1.
    int findAttachment(std::string_view name) const;
};

class SkeletonData {
public:
    /// Pixels of the file per unit of the object's local space, as for pictures: a skeleton
    /// object at scale 100 shows the rig at the size it was drawn, in design units.
    static constexpr float kDefaultPixelsPerUnit = 100;
    /// Bounds of the file's numbers, refused beyond them at load: rotations (degrees, a
    /// hundred turns), scales, and every other number (lengths in pixels, times in seconds).
    static constexpr float kMaxRotation = 36000;
    static constexpr float kMaxScale = 10000;
    static constexpr float kMaxValue = 100000;
    static constexpr float kMinPixelsPerUnit = 0.01f;

    /// Reads `j` (the contents of `file`); null with an error naming the file and JSON path.
    static std::shared_ptr<SkeletonData> parse(const nlohmann::json& j, const std::string& file,
                                               std::string& error);
    /// Reads and parses a skeleton file.
    static std::shared_ptr<SkeletonData> parseFile(const std::string& file, std::string& error);

    /// The name used in messages: the resource path, or the file when loaded directly.
    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }

    const std::vector<BoneData>& bones() const { return _bones; }
    const std::vector<SlotData>& slots() const { return _slots; }
    const std::vector<Animation>& animations() const { return _animations; }

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    /// The animation called `name`, or null.
    const Animation* findAnimation(std::string_view name) const;

private:
    friend class SkeletonDataReader;
    std::string _name;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<Animation> _animations;
};

}  // namespace lw
