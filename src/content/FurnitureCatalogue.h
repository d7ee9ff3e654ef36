// The sixteen pieces of furniture a run can find, by catalogue index: each template carries
// the piece's English name and its picture, and builds the piece as it stands in the room.
#pragma once

#include <vector>

#include "engine/Template.h"

namespace quillavo {

std::vector<engine::TemplateRef> FurnitureCatalogue();

}  // namespace quillavo
