#include "platform/headless/HeadlessServices.h"

#include "engine/Engine.h"

namespace engine {

void HeadlessServices::provideTo(Engine& engine) {
    engine.provide<ShareSheet>(&shareSheet);
    engine.provide<ReviewFlow>(&reviewFlow);
}

}  // namespace engine
