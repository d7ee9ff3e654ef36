// Collecting and joining the rectangles of a picture to draw again.
#include "engine/DirtyRegions.h"

namespace engine {

// Gathers rectangles cut to a picture, then joins those that overlap so that Area counts no pixel
// twice.
void DirtyRegions::Add(const SDL_Rect& rect, const SDL_Rect& bounds) {
  SDL_Rect cut;
  if (rect.w > 0 && rect.h > 0 && SDL_IntersectRect(&rect, &bounds, &cut)) rects_.push_back(cut);
}

void DirtyRegions::Merge() {
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects_.size(); ++i)
      for (std::size_t j = i + 1; j < rects_.size();) {
        if (SDL_HasIntersection(&rects_[i], &rects_[j])) {
          SDL_UnionRect(&rects_[i], &rects_[j], &rects_[i]);
          // The last rectangle fills the gap, so j stays put to test it next.
          rects_[j] = rects_.back();
          rects_.pop_back();
          // The grown rectangle may now reach one already passed over, hence another pass.
          joined = true;
        } else {
          ++j;
        }
      }
  }
}

long long DirtyRegions::Area() const {
  long long area = 0;
  // Widened before multiplying, so a large rectangle cannot overflow int.
  for (const SDL_Rect& r : rects_) area += static_cast<long long>(r.w) * r.h;
  return area;
}

}  // namespace engine
