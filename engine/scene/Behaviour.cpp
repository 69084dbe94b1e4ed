/*
 * Hands a behaviour's routine to its scene, with the behaviour as owner.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Scene.h"

namespace engine {

void Behaviour::startRoutine(Routine routine) { scene().startRoutine(*this, std::move(routine)); }

}  // namespace engine
