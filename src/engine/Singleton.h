// The single instance of a component that the game keeps in a static Ref: the first copy
// claims it when it wakes, a second copy removes its own object, and the instance is released
// when its component goes.
#pragma once

#include "engine/Engine.h"
#include "engine/Object.h"

namespace engine {

// True when `self` is (now) the instance; false for a second copy, whose object goes.
template <typename T>
bool ClaimInstance(Ref<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    Engine::Get().Destroy(&self.gameObject());
    return false;
  }
  instance = &self;
  return true;
}

template <typename T>
void ReleaseInstance(Ref<T>& instance, T& self) {
  if (instance.get() == &self) instance.Reset();
}

}  // namespace engine
