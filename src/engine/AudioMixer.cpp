// Mixer parameters.
#include "engine/AudioMixer.h"

#include <cmath>

#include "engine/Math.h"

namespace engine {

// Finds each parameter by its exact, case-sensitive name, once here for writing and once in
// GetFloat for reading, so a new parameter needs a line in both.
bool AudioMixer::SetFloat(const std::string& name, float value) {
  float* target = name == "Sound" ? &sound_ : name == "Effect" ? &effect_ : nullptr;
  // A stored NaN would carry into the volumes multiplied by it.
  if (!target || std::isnan(value)) return false;
  *target = Clamp01(value);
  return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& name) const {
  if (name == "Sound") return sound_;
  if (name == "Effect") return effect_;
  return std::nullopt;
}

float AudioMixer::GroupVolume(const std::string& group) const {
  return GetFloat(group).value_or(1.0f);
}

}  // namespace engine
