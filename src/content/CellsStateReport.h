// The board as a bot reads it after every step: one whole number per cell, so that even the
// largest board is a few kilobytes to send and read.
#pragma once

#include <nlohmann/json.hpp>

namespace quillavo {

// Bits of a cell's number in the "cells" section.
namespace cellbits {
constexpr int kRoom = 1 << 0;
constexpr int kMine = 1 << 1;
constexpr int kOpened = 1 << 2;
constexpr int kFlagged = 1 << 3;
constexpr int kBox = 1 << 4;  // tagged "Box": a crate
constexpr int kCross = 1 << 5;
constexpr int kClearDoor = 1 << 6;
constexpr int kPlayer = 1 << 7;
constexpr int kDig = 1 << 8;
constexpr int kAdjacentShift = 12;  // adjacentMine, 4 bits
constexpr int kOverlayShift = 16;   // what the number overlay shows (10 cover, 1-8, 0), 4 bits
// A count outside 0-14 (no cell holds one) is sent as 15.
}  // namespace cellbits

// {"width", "height", "cells": [one number per cell, row by row from y = 0, x growing; -1 where
// the board has no cell]}, or null without a board.
nlohmann::ordered_json CellsState();

}  // namespace quillavo
