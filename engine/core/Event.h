#pragma once
// An ordered list of listeners. Listeners may remove themselves or add others while invoked.
#include <cstdint>
#include <functional>
#include <vector>

namespace lw {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    /// Adds a listener at the end; returns an id for remove().
    Id add(Listener fn) {
        Id id = ++_nextId;
        _listeners.push_back({id, std::move(fn)});
        return id;
    }
    void remove(Id id) {
        for (auto& l : _listeners) {
            if (l.id == id) l.id = 0;
        }
        compact();
    }
    void clear() {
        for (auto& l : _listeners)
            l.id = 0;
        compact();
    }
    size_t count() const {
        size_t n = 0;
        for (auto& l : _listeners)
            n += l.id != 0;
        return n;
    }
    /// Calls every listener present when invoke began, in order, skipping those removed meanwhile.
    void invoke(Args... args) {
        ++_depth;
        size_t n = _listeners.size();
        for (size_t i = 0; i < n; ++i) {
            if (_listeners[i].id == 0) continue;
            // Copy: the listener may clear the list, which must not destroy the running function.
            Listener fn = _listeners[i].fn;
            fn(args...);
        }
        --_depth;
        compact();
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        Id id;
        Listener fn;
    };
    void compact() {
        if (_depth > 0) return;
        std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> _listeners;
    Id _nextId = 0;
    int _depth = 0;
};

}  // namespace lw
