#pragma once
// A generation-checked reference: reads as empty once its target is destroyed.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace lw {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            _index = target->handleIndex();
            _generation = target->handleGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(other.get()) {}

    /// The target, or null once it has been destroyed (or was never set).
    T* get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(ObjectRegistry::instance().lookup(_index, _generation));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const {
        return _index == o._index && _generation == o._generation;
    }
    void reset() { _index = _generation = 0; }

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace lw
