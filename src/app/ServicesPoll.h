// ServicesPoll: moves the device services on once a frame (the network requests and the advert
// service's clock, in real time), from the long-lived start-up object so that it runs in every
// scene.
#pragma once

#include "engine/Component.h"

namespace quillavo {

class ServicesPoll : public engine::Component {
 public:
  void Update() override;
};

}  // namespace quillavo
