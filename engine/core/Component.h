#pragma once
// The base of every behaviour on a scene object. Every hook is optional.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace lw {

class GameObject;
class Transform;
class Engine;
struct TypeInfo;
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    /// Enabling or disabling calls onEnable/onDisable when the object is active.
    void setEnabled(bool on);
    /// Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    bool started() const { return _started; }

    /// The registered type of this component, or null when it was never registered.
    virtual const TypeInfo* typeInfo() const { return nullptr; }
    const char* typeName() const;

    /// Called once, when the component is created on an active object or on first activation.
    virtual void awake() {}
    /// Called once, before the component's first update.
    virtual void start() {}
    virtual void update() {}
    /// Called after every component's update in the frame.
    virtual void lateUpdate() {}
    /// Called on each 0.02 s physics step.
    virtual void fixedUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    /// Runs `routine` on this component until it ends, is stopped, or this object is destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle h);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    Handle<Component> handle() { return Handle<Component>(this); }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    // onEnable ran and onDisable has not: the component counts as live in the frame.
    bool _live = false;
    int32_t _updateIndex = -1;
    int32_t _startIndex = -1;
};

}  // namespace lw
