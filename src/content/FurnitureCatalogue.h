// The sixteen pieces of furniture a run can hunt for, by catalogue index: each a whole piece
// with its picture, its NameTag and its drag handle.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Template.h"

namespace quillavo {

// The English names, which are the templates' own names.
const std::array<const char*, 16>& FurnitureNames();
// The catalogue's templates, with the Korean names given.
std::vector<engine::TemplateRef> FurnitureCatalogue(const std::array<std::string, 16>& korNames);

}  // namespace quillavo
