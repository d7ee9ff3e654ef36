// Player: the hero's two sound outputs.
#include "hero/Player.h"

#include "engine/AudioSource.h"

namespace quillavo {

// Plays clips by number over two sources: Click, HolySound and loops use audio, other one-shot
// clips use eataudio, so a pickup sound does not cut off a loop. Numbers outside the clip list are
// ignored. A one-shot clears the loop flag first, or it would repeat after AudioLoopPlay had used
// the same source.
void Player::AudioPlay(int num) {
  if (num < 0 || num >= static_cast<int>(clip.size())) return;
  const bool front =
      num == static_cast<int>(AudioNum::Click) || num == static_cast<int>(AudioNum::HolySound);
  engine::AudioSource* channel = front ? audio.get() : eataudio.get();
  if (!channel) return;
  channel->loop = false;
  channel->clip = clip[static_cast<std::size_t>(num)];
  channel->Play();
}

void Player::AudioLoopPlay(int num) {
  if (num < 0 || num >= static_cast<int>(clip.size()) || !audio) return;
  audio->clip = clip[static_cast<std::size_t>(num)];
  audio->loop = true;
  audio->Play();
}

void Player::StopAudio() {
  if (audio) {
    audio->loop = false;
    audio->Stop();
  }
  if (eataudio) eataudio->Stop();
}

}  // namespace quillavo
