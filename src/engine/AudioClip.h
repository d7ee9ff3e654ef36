// A sound as mono 16-bit PCM samples, made by the synthesizer from assets. Its length is known
// from the start; the samples themselves may still be in the making (see ClipSamples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClipSamples.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples)
      : name_(std::move(name)),
        sampleRate_(sampleRate),
        sampleCount_(samples.size()),
        samples_(std::make_shared<ClipSamples>(std::move(samples))) {}
  // A clip of `sampleCount` samples that `samples` makes when they are first needed.
  AudioClip(std::string name, int sampleRate, std::size_t sampleCount,
            std::shared_ptr<ClipSamples> samples)
      : name_(std::move(name)),
        sampleRate_(sampleRate),
        sampleCount_(sampleCount),
        samples_(std::move(samples)) {}
  static std::shared_ptr<AudioClip> Make(std::string name, int sampleRate,
                                         std::vector<std::int16_t> samples) {
    return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
  }
  // The same sound under another name, sharing its samples (ready or not).
  std::shared_ptr<AudioClip> Renamed(std::string name) const {
    return std::make_shared<AudioClip>(std::move(name), sampleRate_, sampleCount_, samples_);
  }

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t sampleCount() const { return sampleCount_; }
  // The samples, waited for (or made here) when they are not ready yet.
  const std::vector<std::int16_t>& samples() const { return samples_->Get(); }
  // The samples when ready; otherwise nullptr at once, and they are made before others.
  const std::vector<std::int16_t>* TrySamples() const { return samples_->TryGet(); }
  bool ready() const { return samples_->ready(); }
  float length() const {
    return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / sampleRate_ : 0.0f;
  }

 private:
  std::string name_;
  int sampleRate_;
  std::size_t sampleCount_;
  std::shared_ptr<ClipSamples> samples_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

}  // namespace engine
