/*
 * Gives every Object a slot in one process-wide table for its lifetime. Raising the slot's
 * generation on removal is what makes old handles stop matching, even once another object has the
 * slot.
 */
#include "engine/core/Object.h"

namespace lw {

ObjectRegistry& ObjectRegistry::instance() {
    static ObjectRegistry registry;
    return registry;
}

void ObjectRegistry::add(Object* o, uint32_t& index, uint32_t& generation) {
    // A reused slot keeps the generation that remove raised.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back({});
    }
    _slots[index].ptr = o;
    generation = _slots[index].generation;
}

void ObjectRegistry::remove(uint32_t index) {
    Slot& s = _slots[index];
    s.ptr = nullptr;
    if (++s.generation == 0) s.generation = 1;  // generation 0 is reserved for empty handles
    _free.push_back(index);
}

Object::Object() {
    ObjectRegistry::instance().add(this, _index, _generation);
}

Object::~Object() {
    ObjectRegistry::instance().remove(_index);
}

}  // namespace lw
