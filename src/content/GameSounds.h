// The game's music and effects, synthesized from the sound assets and handed to the audio
// service in the order of its clip numbers.
#pragma once

#include "app/ServicesBuilder.h"

namespace quillavo::GameSounds {

// The clips of the audio service: music by SoundClips, effects by EffectClips.
ServiceClips ServiceClips();

}  // namespace quillavo::GameSounds
