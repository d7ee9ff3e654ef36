// A sound as mono 16-bit PCM samples, made by the synthesizer from assets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
      : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}
  static std::shared_ptr<AudioClip> Make(std::string name, int sampleRate,
                                         std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
  }

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  float length() const {
    return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f;
  }

 private:
  std::string name_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
