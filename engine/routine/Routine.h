#pragma once
// Routines: C++20 coroutines that resume across frames on the main thread.
//
//   Routine blink(GameObject* o) {
//       for (int i = 0; i < 3; ++i) {
//           o->setActive(!o->activeSelf());
//           co_await waitSeconds(0.5f);
//       }
//   }
//   component->startRoutine(blink(obj));
//
// A routine runs at once until its first wait, then resumes in frame step 5 (or at the end
// of the frame for waitEndOfFrame). It stops when its component's object is destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace lw {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    double until = 0;                 // Seconds / RealSeconds: the time to resume at
    std::function<bool()> predicate;  // Until
    uint64_t child = 0;               // Child: the routine to wait for
    uint64_t frame = 0;               // the frame the wait began in
};

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class A>
        decltype(auto) await_transform(A&& a);
    };

    Routine() = default;
    explicit Routine(handle_type h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    handle_type release() { return std::exchange(_h, {}); }
    explicit operator bool() const { return static_cast<bool>(_h); }

private:
    handle_type _h;
};

/// Identifies a started routine; stays valid (and reads as finished) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The awaitables. Each records its wait in the promise and suspends.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of scaled time (frozen while the time scale is 0).
WaitAwaiter waitSeconds(float seconds);
/// Resume after `seconds` of real time, whatever the time scale.
WaitAwaiter waitSecondsRealtime(float seconds);
/// Resume in the next frame.
WaitAwaiter waitFrame();
/// Resume at the end of this frame, after rendering.
WaitAwaiter waitEndOfFrame();
/// Resume in the first frame in which `pred` holds (tested once a frame, from the next frame on).
/// With GCC 12, a lambda that captures owning values (shared_ptr, strings) written directly in
/// the co_await expression is destroyed twice: name it as a std::function first and pass that.
WaitAwaiter waitUntil(std::function<bool()> pred);

namespace detail {
template <class T>
concept HasIsDone = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
/// Starts `r` as a child of the running routine; returns its id.
uint64_t startChildRoutine(Routine r);
}  // namespace detail

template <class A>
decltype(auto) Routine::promise_type::await_transform(A&& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, WaitAwaiter>) {
        return std::forward<A>(a);
    } else if constexpr (std::is_same_v<T, Routine>) {
        // co_await another routine: run it on the same component and wait for its end.
        RoutineWait w;
        w.kind = RoutineWait::Kind::Child;
        w.child = detail::startChildRoutine(std::move(a));
        return WaitAwaiter{std::move(w)};
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        // co_await a shared request (an HTTP request, an asynchronous load): wait until it is done.
        auto p = a;
        return waitUntil([p] { return !p || p->isDone(); });
    } else if constexpr (detail::HasIsDone<T>) {
        auto* p = &a;
        return waitUntil([p] { return p->isDone(); });
    } else {
        static_assert(sizeof(T) == 0,
                      "a routine can await waits, routines and things with isDone()");
    }
}

}  // namespace lw
