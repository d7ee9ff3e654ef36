// Builds the home room's section of the state report.
#include "content/HomeStateReport.h"

#include <charconv>
#include <string>

#include "app/SaveManager.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "home/ChooseItem.h"
#include "home/GetReward.h"
#include "home/HomeCat.h"
#include "home/HomeGhost.h"
#include "home/NameTag.h"
#include "home/RoomCanvas.h"
#include "home/RoomUIIcon.h"
#include "home/eastegg.h"

namespace quillavo {

namespace {

using json = nlohmann::ordered_json;

json Position(engine::Vector3 p) {
  return json::array({p.x, p.y, p.z});
}

// A counter as the player reads it: a number when it shows one.
json Figure(const engine::Ref<engine::Text>& text) {
  // A missing text gives null, which the report keeps apart from an empty text, given as "".
  if (!text) return nullptr;
  const std::string& s = text->text;
  int value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number counts only when the whole text was read: "12" gives 12, while "12/3", an empty
  // text or a value too large for int stays a string.
  if (error == std::errc() && end == s.data() + s.size()) return value;
  return s;
}

}  // namespace

// One pass over the objects sorts them into lists by the components they carry. The ghost, the
// counters and the hidden spot are single values, so with two of a kind the later one visited
// would stand. Without a save service the report is still made, with null catalogue entries and
// unclaimed rewards.
json HomeState() {
  RoomCanvas* room = RoomCanvas::instance.get();
  if (!room) return nullptr;
  SaveManager* save = SaveManager::instance.get();
  json furniture = json::array(), cats = json::array(), rewards = json::array(),
       choose = json::array(), ghost = nullptr, counters = nullptr, egg = nullptr;
  engine::Engine::Get().ForEachObject([&](engine::GameObject& o) {
    // An object already marked for destruction is left out, so a piece on its way out is not
    // counted.
    if (o.destroyPending()) return;
    if (const NameTag* tag = o.GetComponent<NameTag>()) {
      json kind = nullptr;
      // The index is checked at both ends before the lookup, because a tag may carry a number the
      // saved list does not hold. With three saved pieces, 2 is looked up while 3 and -1 report a
      // null catalogue.
      if (save && tag->indexNumber >= 0 &&
          tag->indexNumber < static_cast<int>(save->haveFurniture.size()))
        kind = save->haveFurniture[static_cast<std::size_t>(tag->indexNumber)];
      furniture.push_back({{"indexNumber", tag->indexNumber},
                           {"catalogue", kind},
                           {"name", o.name},
                           {"position", Position(o.transform().position())}});
    }
    if (const HomeCat* cat = o.GetComponent<HomeCat>())
      cats.push_back({{"num", cat->num},
                      {"shown", o.activeInHierarchy()},
                      {"position", Position(o.transform().position())},
                      {"onTable", cat->onTable()}});
    if (o.GetComponent<HomeGhost>()) {
      const auto* sprite = o.GetComponent<engine::SpriteRenderer>();
      ghost = {{"position", Position(o.transform().position())},
               {"alpha", sprite ? sprite->color.a : 1.0f}};
    }
    if (const RoomUIIcon* icon = o.GetComponent<RoomUIIcon>())
      counters = {{"currentHp", Figure(icon->currentHp)},
                  {"totalHP", Figure(icon->totalHP)},
                  {"fish", Figure(icon->fishText)},
                  {"pen", Figure(icon->penText)}};
    if (GetReward* reward = o.GetComponent<GetReward>()) {
      const int n = reward->n();
      const engine::GameObject* lock = reward->lockObj.get();
      // A reward without a lock object reads as unlocked. The slot bound is tested before
      // getRewards is indexed, so a number past the slots reads as unclaimed.
      rewards.push_back({{"n", n},
                         {"needFish", reward->needFish},
                         {"locked", lock && lock->activeSelf()},
                         {"shown", o.activeInHierarchy()},
                         {"claimed", save && n < SaveManager::kRewardSlots &&
                                         save->getRewards[static_cast<std::size_t>(n)]}});
    }
    if (const ChooseItem* choice = o.GetComponent<ChooseItem>())
      choose.push_back({{"index", choice->index()}, {"level", choice->level}});
    if (const eastegg* spot = o.GetComponent<eastegg>()) egg = spot->click;
  });
  json desc = nullptr;
  if (engine::Text* text = room->descText.get())
    desc = {{"text", text->text}, {"shown", text->gameObject().activeInHierarchy()}};
  // The lists are moved into the result, so they must not be read after this. The ordered json
  // type keeps the sections in the order written here.
  return {{"furniture", std::move(furniture)}, {"cats", std::move(cats)},
          {"ghost", std::move(ghost)},         {"descText", std::move(desc)},
          {"counters", std::move(counters)},   {"rewards", std::move(rewards)},
          {"choose", std::move(choose)},       {"eastegg", std::move(egg)}};
}

}  // namespace quillavo
