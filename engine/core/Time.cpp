/*
 * Static shortcuts to the TimeState of the current engine; each call reads it afresh, and nothing
 * is cached here.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace lw {

float Time::deltaTime() {
    return Engine::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::current().time().unscaledDeltaTime;
}
double Time::time() {
    return Engine::current().time().time;
}
double Time::unscaledTime() {
    return Engine::current().time().unscaledTime;
}
float Time::timeScale() {
    return Engine::current().time().timeScale;
}
// A negative scale is stored as 0, so it can stop scaled time but not reverse it.
void Time::setTimeScale(float s) {
    Engine::current().time().timeScale = s < 0 ? 0 : s;
}
uint64_t Time::frameCount() {
    return Engine::current().time().frameCount;
}

}  // namespace lw
