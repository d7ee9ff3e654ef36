// BoardPage: a static page, no script: names only ever appear escaped.
#include "BoardPage.h"

#include <algorithm>

#include "UrlText.h"

namespace ranking_server {
namespace {

// Builds the ranking board as one HTML string. RenderBoardPage starts from the fixed head, sorts
// the members through RankedByPoints, writes a table row for each and closes with the fixed foot.
// A row uses the member's name in two ways: raw in the object name it asks hasPicture about, and
// encoded where it goes into the page. Nothing is kept between calls.
constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Quillavo ranking</title>
<style>
body { margin: 0; background: #14121c; color: #e8e4d8;
  font-family: "PixelMplus12", "Unifont", "DotGothic16", ui-monospace, monospace; }
main { max-width: 44rem; margin: 2rem auto; padding: 0 1rem; }
h1 { font-size: 1.6rem; letter-spacing: 0.12em; color: #f2c14e; text-align: center;
  text-shadow: 3px 3px 0 #3b2d5c; }
table { width: 100%; border-collapse: collapse; background: #201c2c;
  border: 3px solid #3b2d5c; }
th, td { padding: 0.55rem 0.8rem; text-align: left; }
th { background: #3b2d5c; color: #c9c2e0; font-weight: normal; text-transform: uppercase;
  font-size: 0.85rem; }
tbody tr:nth-child(even) { background: #262136; }
td.place, td.points { font-variant-numeric: tabular-nums; }
td.place { color: #f2c14e; width: 3.5rem; }
td.points, th.points { text-align: right; }
td.name { overflow-wrap: anywhere; }
td.room img { display: block; width: 8rem; image-rendering: pixelated;
  border: 2px solid #3b2d5c; }
p.empty { text-align: center; color: #8f88a8; }
</style>
</head>
<body>
<main>
<h1>Quillavo ranking</h1>
)";

constexpr const char* kFoot = R"(</main>
</body>
</html>
)";

}  // namespace

// Both the stored object name and the image address in the page start with this prefix, so the two
// have to change together.
constexpr const char* kRoomPictureFolder = "screencapture/";

std::string RoomPictureObject(const std::string& name) {
  return kRoomPictureFolder + name;
}

// Each input byte is looked at once, so the ampersand of a reference just written is not escaped
// again. The bytes of non-ASCII UTF-8 characters pass through the default case unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::vector<TreeMember> RankedByPoints(std::vector<TreeMember> members) {
  // The comparison has to stay strict, as std::stable_sort requires; with >= two equal members
  // would each come before the other.
  std::stable_sort(members.begin(), members.end(),
                   [](const TreeMember& a, const TreeMember& b) { return a.points > b.points; });
  return members;
}

std::string RenderBoardPage(const std::vector<TreeMember>& members,
                            const std::function<bool(const std::string&)>& hasPicture) {
  std::string page = kHead;
  if (members.empty()) {
    page += "<p class=\"empty\">No one is on the board yet.</p>\n";
    return page + kFoot;
  }
  page +=
      "<table>\n<thead><tr><th>Place</th><th>Player</th><th "
      "class=\"points\">Points</th><th>Room</th></tr>"
      "</thead>\n<tbody>\n";
  // Places count rows, so a tie is not shared: points 30, 50, 30 are listed as 50, 30, 30 with
  // places 1, 2, 3.
  int place = 1;
  for (const TreeMember& member : RankedByPoints(members)) {
    std::string name = EscapeHtml(member.name);
    page += "<tr><td class=\"place\">" + std::to_string(place++) + "</td><td class=\"name\">" +
            name + "</td><td class=\"points\">" + std::to_string(member.points) +
            "</td><td class=\"room\">";
    // The lookup needs the raw name, the address the percent-encoded one and the alt text the
    // escaped one.
    if (hasPicture(RoomPictureObject(member.name)))
      page += std::string("<img src=\"/storage/") + kRoomPictureFolder +
              PercentEncode(member.name) + "\" alt=\"Room of " + name + "\">";
    page += "</td></tr>\n";
  }
  page += "</tbody>\n</table>\n";
  return page + kFoot;
}

}  // namespace ranking_server
