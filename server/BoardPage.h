// BoardPage: the ranking board as an HTML page for a browser: each player's place, name and
// points, highest first, with the picture of their room where one was uploaded.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TreePatch.h"

namespace ranking_server {

// The object name under which a player's room picture is stored.
std::string RoomPictureObject(const std::string& name);

// & < > " ' as character references; safe in text and in quoted attributes.
std::string EscapeHtml(std::string_view text);

// The members by points, highest first; equal points keep their order.
std::vector<TreeMember> RankedByPoints(std::vector<TreeMember> members);

// `hasPicture` tells whether an object is stored in the bucket.
std::string RenderBoardPage(const std::vector<TreeMember>& members,
                            const std::function<bool(const std::string&)>& hasPicture);

}  // namespace ranking_server
