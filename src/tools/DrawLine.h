// DrawLine: while draw mode is on, turns the next press, drag and release into one straight
// glowing line over the board, a note the player leaves for himself until the level ends.
#pragma once

#include <optional>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/LineRenderer.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace quillavo {

class DrawLine : public engine::Component {
 public:
  static constexpr float kWidth = 0.01f;
  // The soft light around a line, in screen pixels on each side.
  static constexpr float kHaloPixels = 6.0f;
  // The thickness of a line's collision box, across the line.
  static constexpr float kBoxThickness = 0.1f;

  // ---- fields, in declared order ----
  engine::Ref<engine::LineRenderer> line;  // the line being drawn, or none between lines
  engine::Vector3 mousePos;                // the pointer's last world position (z 0)
  engine::Vector3 startPos;                // the press point
  engine::Vector3 endPos;                  // the release point
  engine::Ref<engine::Camera> mainCam;

  // The turn (degrees about z) of the box along a line from start to end; nothing for a line
  // without length.
  static std::optional<float> BoxAngle(engine::Vector3 start, engine::Vector3 end);

  void Start() override;
  void Update() override;
  // Makes the "Line" object under the run's tempObj.
  void createLine();
  // Fixes the line with its box, or removes it when it has no length.
  void addColliderToLine();

 private:
  engine::Vector3 PointerToWorld();
};

}  // namespace quillavo
