// The dungeon's fish shop: its control on the status display, and the panel where the fish the
// hero carries buy gold fish, cat flags and bombs and sell them back at the same price.
#include "content/DungeonShop.h"

#include <string>

#include "content/DungeonRefs.h"
#include "content/SceneKit.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "hero/ShopPanel.h"
#include "presentation/Panel.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Vector2;
using Align = engine::Text::Alignment;
using kit::kDim;
using kit::kGold;

using kit::kCardText;

// One article of the shop: its picture, its name, its price label (a field of the hero) and
// the two trade controls.
struct Article {
  const char* key;  // names the article's objects
  const char* sprite;
  const char* nameKey;  // in the text table
  const char* priceLabel;
  GameObject* DungeonRefs::*price;  // the price label
  GameObject* DungeonRefs::*stock;  // what the hero has of it
  const char* buy;
  const char* sell;
};

constexpr Article kArticles[] = {
    {"goldfish", "ui_goldfish", "shop.goldfish", "goldfishvalueText",
     &DungeonRefs::goldfishvalueText, &DungeonRefs::goldfishStock, "Player.BuyGoldFish",
     "Player.SellGoldFish"},
    {"catflag", "ui_catflag", "shop.catflag", "catflagvalueText", &DungeonRefs::catflagvalueText,
     &DungeonRefs::catflagStock, "Player.BuyCatFlag", "Player.SellCatFlag"},
    {"bomb", "ui_bomb", "shop.bomb", "bombvalueText", &DungeonRefs::bombvalueText,
     &DungeonRefs::bombStock, "Player.BuyBomb", "Player.SellBomb"},
};
constexpr float kColumnGap = 304;

GameObject& Picture(Scene& scene, const std::string& name, GameObject& parent,
                    const std::string& sprite, Vector2 offset, float side,
                    Vector2 anchor = {0.5f, 0.5f}) {
  GameObject& o = kit::MakeImage(scene, name, parent, sprite, anchor, offset, {side, side});
  o.GetComponent<engine::Image>()->raycastTarget = false;
  return o;
}

void BuildColumn(Scene& scene, DungeonRefs& refs, GameObject& card, const Article& a, float x) {
  const std::string key = a.key;
  GameObject& column = kit::MakeImage(scene, "shop_" + key, card, "ui_panel_dark", {0.5f, 0.5f},
                                      {x, -40}, {272, 376});
  column.GetComponent<engine::Image>()->raycastTarget = false;
  Picture(scene, "shop_" + key + "Picture", column, a.sprite, {0, 112}, 96);
  Text& name = kit::MakeText(scene, "shop_" + key + "Name", column, "", {0.5f, 0.5f}, {0, 40},
                             {256, 48}, 32, Align::MiddleCenter, kCardText);
  kit::Words(name, a.nameKey);

  // The price in carried fish: the fish picture and the figure.
  Picture(scene, "shop_" + key + "PriceFish", column, "ui_fish", {-32, -8}, 40);
  Text& price = kit::MakeText(scene, a.priceLabel, column, "0", {0.5f, 0.5f}, {32, -6}, {80, 48},
                              32, Align::MiddleLeft, kGold);
  refs.*a.price = &price.gameObject();

  // What the hero has of it.
  Text& owned = kit::MakeText(scene, "shop_" + key + "Owned", column, "", {0.5f, 0.5f}, {-40, -56},
                              {112, 40}, 32, Align::MiddleRight, kCardText);
  kit::Words(owned, "shop.owned");
  Text& stock = kit::MakeText(scene, "shop_" + key + "Stock", column, "0", {0.5f, 0.5f}, {64, -56},
                              {80, 40}, 32, Align::MiddleLeft, kCardText);
  refs.*a.stock = &stock.gameObject();

  kit::LabelledButton(scene, "shop_" + key + "Buy", column, a.buy, {0.5f, 0.5f}, {-64, -128},
                      {120, 72}, "shop.buy");
  kit::LabelledButton(scene, "shop_" + key + "Sell", column, a.sell, {0.5f, 0.5f}, {64, -128},
                      {120, 72}, "shop.sell");
}

void BuildPanel(Scene& scene, DungeonRefs& refs, GameObject& canvas) {
  // A dim backdrop over the whole screen, which also keeps touches off the board.
  GameObject& panel =
      kit::MakeImage(scene, "ShopUI", canvas, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, kDim);
  panel.GetComponent<engine::RectTransform>()->Stretch();
  panel.AddComponent<Panel>();
  panel.AddComponent<ShopPanel>();
  refs.shopPanel = &panel;

  GameObject& card =
      kit::MakeImage(scene, "shopCard", panel, "ui_panel", {0.5f, 0.5f}, {0, 0}, {960, 608});
  Text& title = kit::MakeText(scene, "shopTitle", card, "", {0.5f, 1}, {0, -64}, {640, 64}, 48,
                              Align::MiddleCenter, kGold);
  kit::Words(title, "shop.title");
  kit::MakeButton(scene, "shopClose", card, "Player.DisableShop", "ui_close", {1, 1}, {-64, -64},
                  {64, 64});

  // The fish the hero carries on this run, which pay for everything here (not the saved
  // total of the status display).
  Text& carried = kit::MakeText(scene, "shopFishCaption", card, "", {0.5f, 1}, {-232, -136},
                                {400, 48}, 32, Align::MiddleRight, kCardText);
  kit::Words(carried, "shop.carried");
  Picture(scene, "shopFishPicture", card, "ui_fish", {8, -136}, 48, {0.5f, 1});
  Text& fish = kit::MakeText(scene, "shopFishText", card, "0", {0.5f, 1}, {120, -136}, {160, 48},
                             32, Align::MiddleLeft, kGold);
  refs.shopFishText = &fish.gameObject();

  for (int i = 0; i < 3; ++i) BuildColumn(scene, refs, card, kArticles[i], kColumnGap * (i - 1));
  panel.SetActive(false);
}

// The shop control: a stall under the settings gear, with its name beside it.
void BuildControl(Scene& scene, const DungeonRefs& refs) {
  GameObject* ui = refs.statusDisplay;
  if (!ui) return;
  kit::MakeButton(scene, "shopButton", *ui, "Player.ShowShop", "ui_shop", {1, 1}, {-64, -148},
                  {88, 88});
  Text& label = kit::MakeText(scene, "shopButtonText", *ui, "", {1, 1}, {-168, -148}, {112, 48}, 32,
                              Align::MiddleRight, kCardText);
  kit::Words(label, "shop.open");
}

}  // namespace

void BuildDungeonShop(Scene& scene, DungeonRefs& refs) {
  GameObject* canvas = refs.dungeonCanvas;
  if (!canvas) canvas = refs.canvas;
  if (!canvas) return;
  BuildPanel(scene, refs, *canvas);
  BuildControl(scene, refs);
}

void LinkDungeonShop(DungeonRefs& refs) {
  // The figures are made with the panel, by this builder.
  auto text = [](GameObject* o, const char* what) -> engine::Ref<Text> {
    return Required(o, what).GetComponent<Text>();
  };
  GameObject* panel = refs.shopPanel;
  if (auto* figures = panel ? panel->GetComponent<ShopPanel>() : nullptr) {
    figures->fishText = text(refs.shopFishText, "shopFishText");
    figures->goldfishText = text(refs.goldfishStock, "goldfishStock");
    figures->catflagText = text(refs.catflagStock, "catflagStock");
    figures->bombText = text(refs.bombStock, "bombStock");
  }
  // The hero links the panel and its three price labels (LinkDungeonHero).
}

}  // namespace quillavo
