// The mixer's exposed parameters: the volumes of the output groups "Sound" (music) and
// "Effect" (sound effects), each linear 0..1. A source's volume is multiplied by its group's.
#pragma once

#include <optional>
#include <string>

namespace engine {

class AudioMixer {
 public:
  // Sets a parameter, clamped to 0..1; false for an unknown name or a value that is not a
  // number (the parameter is then left as it was).
  bool SetFloat(const std::string& name, float value);
  // The parameter's value; nothing for an unknown name.
  std::optional<float> GetFloat(const std::string& name) const;
  // The volume of an output group: its parameter, or 1 for a source in no group (or in a group
  // the mixer does not know).
  float GroupVolume(const std::string& group) const;

 private:
  float sound_ = 1;
  float effect_ = 1;
};

}  // namespace engine
