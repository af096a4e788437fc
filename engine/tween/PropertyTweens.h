#pragma once
// The tweens of one property each: position, jump, scale, rotation, alpha, any value.
// Games make them through the functions of engine/tween/Tweens.h.
#include <concepts>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace lw {

/// Which axes of a vector a tween changes.
enum class Axes : uint8_t { X = 1, Y = 2, Z = 4, XY = X | Y, XYZ = X | Y | Z };

/// How a rotation tween turns.
enum class RotateMode : uint8_t {
    Fast,       // each axis the short way (at most 180 degrees)
    Beyond360,  // exactly from the start angles to the given ones (1080 turns three times)
};

/// Whether a tween works on local or world values.
enum class Space : uint8_t { Local, World };

/// A tween of an object's transform: the object is its subject and its default target.
class TransformTween : public Tween {
protected:
    /// The object, or null once it is gone or being destroyed.
    GameObject* subject() const {
        GameObject* o = _object.get();
        return o && !o->isDestroying() ? o : nullptr;
    }
    void bind(GameObject* o) {
        _object = Handle<GameObject>(o);
        setDefaultTarget(o);
    }
    Handle<GameObject> _object;
};

class MoveTween final : public TransformTween {
public:
    /// Moves the axes `axes` of `o`'s local or world position to those of `to`.
    void setup(GameObject* o, Vec3 to, Axes axes, Space space, float duration);

protected:
    bool begin() override;
    float distanceToEnd() const override;
    bool apply(float p, float eased) override;

private:
    Vec3 read(const GameObject& o) const;
    Vec3 _from, _to;
    Axes _axes = Axes::XYZ;
    Space _space = Space::Local;
};

class JumpTween final : public TransformTween {
public:
    /// Moves `o` to `to` in `jumps` (at least 1) hops that rise `height` above the line.
    void setup(GameObject* o, Vec3 to, float height, int jumps, Space space, float duration);

protected:
    bool begin() override;
    float distanceToEnd() const override;
    bool apply(float p, float eased) override;

private:
    Vec3 _from, _to;
    float _height = 0;
    int _jumps = 1;
    Space _space = Space::Local;
};

class ScaleTween final : public TransformTween {
public:
    /// Scales the axes `axes` of `o`'s local scale to those of `to`.
    void setup(GameObject* o, Vec3 to, Axes axes, float duration);

protected:
    bool begin() override;
    float distanceToEnd() const override;
    bool apply(float p, float eased) override;

private:
    Vec3 _from, _to;
    Axes _axes = Axes::XYZ;
};

class RotateTween final : public TransformTween {
public:
    /// Turns `o`'s local or world Euler angles to `toDegrees`.
    void setup(GameObject* o, Vec3 toDegrees, RotateMode mode, Space space, float duration);

protected:
    bool begin() override;
    float distanceToEnd() const override;
    bool apply(float p, float eased) override;

private:
    Vec3 read(const GameObject& o) const;
    Vec3 _from, _to, _requested;
    RotateMode _mode = RotateMode::Fast;
    Space _space = Space::Local;
};

/// A component with an alpha: sprite renderers, images, texts, canvas groups.
template <class T>
concept HasAlpha = std::derived_from<T, Component> && requires(T& t, const T& c, float a) {
    { c.alpha() } -> std::convertible_to<float>;
    t.setAlpha(a);
};

template <HasAlpha T>
class FadeTween final : public Tween {
public:
    /// Fades `c`'s alpha to `to`.
    void setup(T* c, float to, float duration) {
        _component = Handle<T>(c);
        _to = to;
        _duration = duration;
        setDefaultTarget(c);
    }

protected:
    T* subject() const {
        T* c = _component.get();
        return c && !c->isDestroying() ? c : nullptr;
    }
    bool begin() override {
        T* c = subject();
        if (!c) return false;
        _from = c->alpha();
        return true;
    }
    float distanceToEnd() const override {
        T* c = subject();
        return c ? std::abs(_to - c->alpha()) : 0.0f;
    }
    bool apply(float p, float) override {
        T* c = subject();
        if (!c) return false;
        c->setAlpha(_from + (_to - _from) * p);
        return true;
    }

private:
    Handle<T> _component;
    float _from = 0, _to = 0;
};

/// Values a getter-and-setter tween can change.
template <class V>
concept Tweenable = std::same_as<V, float> || std::same_as<V, Vec2> || std::same_as<V, Vec3> ||
    std::same_as<V, Color>;

namespace tweenvalue {
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return Vec2::lerp(a, b, t);
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return Vec3::lerp(a, b, t);
}
inline Color lerp(Color a, Color b, float t) {
    return Color::lerp(a, b, t);
}
inline float distance(float a, float b) {
    return std::abs(b - a);
}
inline float distance(Vec2 a, Vec2 b) {
    return Vec2::distance(a, b);
}
inline float distance(Vec3 a, Vec3 b) {
    return Vec3::distance(a, b);
}
/// Colours: the largest change of one channel.
inline float distance(Color a, Color b) {
    return std::max(
        {std::abs(b.r - a.r), std::abs(b.g - a.g), std::abs(b.b - a.b), std::abs(b.a - a.a)});
}
}  // namespace tweenvalue

template <Tweenable V>
class ValueTween final : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(V)>;

    /// Tweens the value `get` reads, through `set`, to `to`.
    void setup(Getter get, Setter set, V to, float duration) {
        _get = std::move(get);
        _set = std::move(set);
        _to = to;
        _duration = duration;
    }

protected:
    bool begin() override {
        _from = _get();
        return true;
    }
    float distanceToEnd() const override { return tweenvalue::distance(_get(), _to); }
    bool apply(float p, float) override {
        _set(tweenvalue::lerp(_from, _to, p));
        return true;
    }
    void resetForReuse() override {
        Tween::resetForReuse();
        _get = nullptr;
        _set = nullptr;
    }

private:
    Getter _get;
    Setter _set;
    V _from{}, _to{};
};

}  // namespace lw
