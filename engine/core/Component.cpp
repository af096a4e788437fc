/*
 * Implements the parts of a component that need its object or the engine. Enabling is a stored
 * flag whose changes reach the object only while it is active, and routines are passed to the
 * engine's scheduler with this component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/RoutineScheduler.h"

namespace lw {

Transform& Component::transform() const {
    // Needs an attached object; there is no null check.
    return _gameObject->transform();
}

void Component::setEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    // The flag is already stored, so on an inactive object it changes without any activation.
    if (!_gameObject || !_gameObject->activeInHierarchy() || _destroying) return;
    if (on) {
        _gameObject->activateComponent(this);
    } else {
        _gameObject->deactivateComponent(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroying && _gameObject && _gameObject->activeInHierarchy() &&
           !_gameObject->isDestroying();
}

const char* Component::typeName() const {
    const TypeInfo* t = typeInfo();
    return t ? t->name.c_str() : "Component";
}

RoutineHandle Component::startRoutine(Routine routine) {
    return Engine::current().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle h) {
    Engine::current().routines().stop(h);
}

void Component::stopAllRoutines() {
    Engine::current().routines().stopAll(this);
}

}  // namespace lw
