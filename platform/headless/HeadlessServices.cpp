/*
 * Hands the engine pointers to this object's own members, so it must outlive their use.
 */
#include "platform/headless/HeadlessServices.h"

#include "engine/Engine.h"

namespace platform::headless {

void HeadlessServices::provideTo(engine::Engine& engine) {
    engine.provide<engine::ShareSheet>(&shareSheet);
    engine.provide<engine::ReviewFlow>(&reviewFlow);
}

}  // namespace platform::headless
