// Shortcuts for the tweens the game uses: scale, move, local move, rotate, opacity, a text
// count, and delayed calls. Each returns the new tween for chaining options. A transform tween
// dies with its GameObject, a component tween with its component.
#pragma once

#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class Component;
class Image;
class SpriteRenderer;
class Text;
class Transform;

namespace Tweens {

// Local scale.
Tween& Scale(Transform& transform, Vector3 to, float duration);
// World position.
Tween& Move(Transform& transform, Vector3 worldTo, float duration);
Tween& MoveLocal(Transform& transform, Vector3 to, float duration);
// Local Euler angles in degrees, each axis straight from its start to its end value (no
// shortest way round: 0 to 360 is a full turn).
Tween& Rotate(Transform& transform, Vector3 eulerTo, float duration);

// The alpha of the colour; the other channels are left alone.
Tween& Fade(SpriteRenderer& renderer, float alpha, float duration);
Tween& Fade(Image& image, float alpha, float duration);
Tween& Fade(Text& text, float alpha, float duration);

// Writes whole numbers from `from` to `to` into the text. With scramble, every step shows
// random digits (as many as the number has then) from the engine's random source, until the
// end, which always shows `to` exactly.
Tween& Count(Text& text, int from, int to, float duration, bool scramble);

// Calls `fn` after `delay` seconds of game time (SetUpdate(TimeKind::Real) for real time),
// unless the owner has been destroyed by then.
Tween& DelayedCall(Component& owner, float delay, std::function<void()> fn);
// The same with the lifetime flag of any object; null for a call that belongs to no object.
Tween& DelayedCall(const std::shared_ptr<bool>& ownerLifetime, float delay,
                   std::function<void()> fn);

}  // namespace Tweens
}  // namespace engine
