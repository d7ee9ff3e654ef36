// Item: the component of every pickup lying on the board, and the kinds of pickup.
#pragma once

#include <string>

#include "engine/Component.h"

namespace quillavo {

enum class ItemType : int {
  Fish = 0,
  MaxHpUp = 1,
  FakeFlag = 2,
  Bomb = 3,
  MineMap = 4,
  BonusHeart = 5,
  GoldFish = 6
};

class Item : public engine::Component {
 public:
  Item() = default;
  Item(ItemType type, std::string desc, int heathUp = 0)
      : itemType(type), itemDesc(std::move(desc)), itemHeathUp(heathUp) {}

  ItemType itemType = ItemType::Fish;
  std::string itemDesc;
  int itemHeathUp = 0;
};

}  // namespace quillavo
