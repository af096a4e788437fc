#pragma once
// The base of everything a Handle can point at: scene objects and their components.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lw {

/// A slot in the process-wide object table: a pointer and the generation that owns it.
class ObjectRegistry {
public:
    struct Slot {
        class Object* ptr = nullptr;
        uint32_t generation = 1;
    };
    static ObjectRegistry& instance();
    /// Gives `o` a slot; returns (index, generation).
    void add(class Object* o, uint32_t& index, uint32_t& generation);
    /// Frees the slot; every handle to it reads as empty from now on.
    void remove(uint32_t index);
    class Object* lookup(uint32_t index, uint32_t generation) const {
        if (index >= _slots.size()) return nullptr;
        const Slot& s = _slots[index];
        return s.generation == generation ? s.ptr : nullptr;
    }
    size_t liveCount() const { return _slots.size() - _free.size(); }

private:
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
};

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint32_t handleIndex() const { return _index; }
    uint32_t handleGeneration() const { return _generation; }
    /// True from the moment destruction was asked for; the object is freed at the end of the frame.
    bool isDestroying() const { return _destroying; }

protected:
    bool _destroying = false;

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace lw
