// The squares of the output a drawn line can touch. SDL's software renderer fills every
// triangle through its whole bounding box, so a long slanted line drawn in one call costs the
// area of its bounding box; drawn once per square it passes through, with the square as the
// clip, each triangle costs no more than the squares it covers, and every pixel is the same.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/Math.h"

namespace engine {

// The side of a square, in output pixels.
constexpr int kLineTileSide = 32;

// The disjoint squares of side kLineTileSide (on a grid from the output's origin), cut to
// `clip`, that lie within `reach` pixels of the polyline through `points`, row by row.
void LineTiles(const std::vector<Vector2>& points, float reach, const SDL_Rect& clip,
               std::vector<SDL_Rect>& tiles);

}  // namespace engine
