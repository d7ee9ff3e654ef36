// The parts of a picture to draw again: rectangles cut to the picture, overlapping ones joined
// into the rectangle around them so that no pixel is drawn twice for nothing.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

namespace engine {

class DirtyRegions {
 public:
  // Adds `rect` cut to `bounds`; nothing when they do not meet.
  void Add(const SDL_Rect& rect, const SDL_Rect& bounds);
  // Joins overlapping rectangles until none overlap.
  void Merge();
  void Clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  // The pixels covered, counting overlaps once only after Merge().
  long long Area() const;
  std::vector<SDL_Rect>& rects() { return rects_; }
  const std::vector<SDL_Rect>& rects() const { return rects_; }

 private:
  std::vector<SDL_Rect> rects_;
};

}  // namespace engine
