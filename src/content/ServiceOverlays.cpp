// The alert panel and the advert overlay, laid out for the 1280 x 800 reference in Unifont at
// multiples of 16 pixels.
#include "content/ServiceOverlays.h"

#include <string>

#include "app/AdvertOverlay.h"
#include "app/AlertPanel.h"
#include "app/DDOL.h"
#include "app/Texts.h"
#include "content/DungeonHero.h"
#include "content/SceneKit.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Modal.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "presentation/Panel.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Vector2;
using Align = engine::Text::Alignment;

constexpr const char* kAlertCanvas = "AlertCanvas";
// The clip's daylight, bright against the dark dungeon.
constexpr Color kSky{0.50f, 0.76f, 0.96f, 1.0f};
constexpr Color kHorizon{0.76f, 0.90f, 1.0f, 1.0f};
constexpr Color kInk{0.16f, 0.12f, 0.26f, 1.0f};  // dark words on the sky
constexpr Color kPill{0.06f, 0.05f, 0.09f, 0.72f};
constexpr Vector2 kShadowOffset{6, -6};
// The meadow's tiles and the actors standing on it.
constexpr float kTile = 128;
constexpr float kCatSide = 192;
constexpr float kFishSide = 112;

// A full-screen element under `parent` that takes the touches meant for what lies beneath.
GameObject& Backdrop(Scene& scene, const std::string& name, GameObject& parent, Color color) {
  GameObject& o = kit::MakeImage(scene, name, parent, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, color);
  o.GetComponent<engine::RectTransform>()->Stretch();
  return o;
}

// A canvas that lives across scene changes.
GameObject& LongLivedCanvas(Scene& scene, const std::string& name, int order) {
  GameObject& canvas = kit::MakeCanvas(scene, name, order);
  canvas.AddComponent<DDOL>();
  return canvas;
}

// A label with a dark copy of itself drawn a few pixels down and to the right behind it.
Text& ShadowedLabel(Scene& scene, const std::string& name, GameObject& parent,
                    const std::string& words, Vector2 anchor, Vector2 offset, Vector2 size,
                    int fontSize, Color color, Color shadow) {
  kit::MakeText(scene, name + "Shadow", parent, words, anchor, offset + kShadowOffset, size,
                fontSize, Align::MiddleCenter, shadow);
  return kit::MakeText(scene, name, parent, words, anchor, offset, size, fontSize,
                       Align::MiddleCenter, color);
}

void NoTouch(GameObject& o) {
  if (auto* image = o.GetComponent<engine::Image>()) image->raycastTarget = false;
}

// ---------------------------------------------------------------- the advert's clip

void BuildScenery(Scene& scene, GameObject& overlay, AdvertOverlay& clip) {
  GameObject& horizon = kit::MakeImage(scene, "advertHorizon", overlay, "", {0.5f, 0}, {0, 224},
                                       {1280, 192}, kHorizon);
  NoTouch(horizon);
  // In the open sky between the words and the meadow.
  const Vector2 cloudsAt[] = {{-420, -392}, {180, -352}, {620, -424}};
  for (int i = 0; i < 3; ++i) {
    GameObject& cloud = kit::MakeImage(scene, "advertCloud" + std::to_string(i), overlay,
                                       "advert_cloud", {0.5f, 1}, cloudsAt[i], {288, 120});
    NoTouch(cloud);
    clip.clouds.emplace_back(&cloud);
  }
  for (int i = 0; i < 10; ++i) {
    GameObject& tile =
        kit::MakeImage(scene, "advertMeadow" + std::to_string(i), overlay, "advert_meadow", {0, 0},
                       {kTile / 2 + kTile * static_cast<float>(i), kTile / 2}, {kTile, kTile});
    NoTouch(tile);
  }
  const float flowersAt[] = {-520, -280, 40, 360, 560};
  for (float x : flowersAt) {
    GameObject& flower = kit::MakeImage(scene, "advertFlower", overlay, "advert_flower", {0.5f, 0},
                                        {x, kTile + 16}, {48, 48});
    NoTouch(flower);
  }
}

void BuildActors(Scene& scene, GameObject& overlay, AdvertOverlay& clip) {
  clip.groundY = kTile + kCatSide / 2 - 24;
  GameObject& fish =
      kit::MakeImage(scene, "advertFish", overlay, "advert_fish", {0.5f, 0},
                     {clip.runFrom + clip.fishLead, clip.groundY}, {kFishSide, kFishSide});
  NoTouch(fish);
  clip.fish = fish.GetComponent<engine::Image>();
  GameObject& cat = kit::MakeImage(scene, "advertCat", overlay, "hero_white_right_0", {0.5f, 0},
                                   {clip.runFrom, clip.groundY}, {kCatSide, kCatSide});
  NoTouch(cat);
  clip.cat = cat.GetComponent<engine::Image>();
  for (std::size_t i = 0; i < clip.coats.size(); ++i)
    clip.coats[i] = std::string("hero_") + kHeroCoats[i];
  // Around the cat once it has the fish.
  const Vector2 sparklesAt[] = {{-112, 112}, {104, 136}, {8, 184}};
  for (int i = 0; i < 3; ++i) {
    GameObject& sparkle = kit::MakeImage(
        scene, "advertSparkle" + std::to_string(i), overlay, "advert_sparkle", {0.5f, 0},
        {clip.runTo + sparklesAt[i].x, clip.groundY + sparklesAt[i].y}, {48, 48});
    NoTouch(sparkle);
    sparkle.SetActive(false);
    clip.sparkles.emplace_back(&sparkle);
  }
}

void BuildAdvertOverlay(Scene& scene) {
  GameObject& canvas = LongLivedCanvas(scene, "AdvertCanvas", kAdvertOverlayOrder);
  auto& clip = canvas.AddComponent<AdvertOverlay>();

  GameObject& overlay = Backdrop(scene, "advertOverlay", canvas, kSky);
  overlay.AddComponent<Panel>();
  // The back key closes the clip, as its close control does.
  overlay.AddComponent<engine::Modal>().onBack = [] {
    engine::Engine::Get().operations().Call("Adverts.Close");
  };
  clip.overlay = &overlay;
  BuildScenery(scene, overlay, clip);

  // The game's own name, the same in every language.
  ShadowedLabel(scene, "advertTitle", overlay, Texts::Get("title.name"), {0.5f, 1}, {0, -176},
                {960, 112}, 96, kit::kGold, kInk);
  Text& tagline = kit::MakeText(scene, "advertTagline", overlay, "", {0.5f, 1}, {0, -272},
                                {1040, 48}, 32, Align::MiddleCenter, kInk);
  kit::Words(tagline, "advert.tagline");
  BuildActors(scene, overlay, clip);

  GameObject& pill = kit::MakeImage(scene, "advertCountdownPill", overlay, "", {0, 1}, {208, -56},
                                    {352, 64}, kPill);
  NoTouch(pill);
  Text& countdown = kit::MakeText(scene, "advertCountdown", pill, "", {0.5f, 0.5f}, {0, 2},
                                  {336, 48}, 32, Align::MiddleCenter, kit::kCream);
  clip.countdown = &countdown;
  kit::MakeButton(scene, "advertClose", overlay, "Adverts.Close", "ui_close", {1, 1}, {-60, -60},
                  {80, 80});
  overlay.SetActive(false);
}

// ---------------------------------------------------------------- the alert panel

void BuildAlertPanel(Scene& scene) {
  GameObject& canvas = LongLivedCanvas(scene, kAlertCanvas, kAlertPanelOrder);
  auto& alerts = canvas.AddComponent<AlertPanel>();

  GameObject& panel = Backdrop(scene, "alertPanel", canvas, kit::kDim);
  panel.AddComponent<Panel>();
  // The back key answers the alert, as its button does.
  panel.AddComponent<engine::Modal>().onBack = [] {
    engine::Engine::Get().operations().Call("Alerts.OK");
  };
  alerts.panel = &panel;
  GameObject& card =
      kit::MakeImage(scene, "alertCard", panel, "ui_panel", {0.5f, 0.5f}, {0, 0}, {704, 400});
  kit::MakeImage(scene, "alertBadge", card, "alert_badge", {0.5f, 1}, {0, 0}, {96, 96});
  alerts.title = &kit::MakeText(scene, "alertTitle", card, "", {0.5f, 1}, {0, -104}, {608, 64}, 48,
                                Align::MiddleCenter, kit::kGold);
  // Korean wraps between any two letters: this width breaks the advert's longer Korean alert
  // between its two sentences rather than inside a word.
  alerts.message = &kit::MakeText(scene, "alertMessage", card, "", {0.5f, 0.5f}, {0, 8}, {528, 128},
                                  32, Align::MiddleCenter, kit::kCardText);
  GameObject& ok = kit::MakeButton(scene, "alertOK", card, "Alerts.OK", "ui_button", {0.5f, 0},
                                   {0, 80}, {256, 80});
  alerts.buttonText = &kit::MakeText(scene, "alertOKText", ok, "OK", {0.5f, 0.5f}, {0, 2},
                                     {240, 64}, 32, Align::MiddleCenter, kit::kCardText);
  panel.SetActive(false);
}

}  // namespace

void BuildServiceOverlays(Scene& scene) {
  engine::Engine& engine = engine::Engine::Get();
  // They live on from the first start.
  if (engine.Find(kAlertCanvas)) return;
  // Every reference is set before anything wakes.
  engine.BeginBatch();
  BuildAdvertOverlay(scene);
  BuildAlertPanel(scene);
  engine.EndBatch();
}

}  // namespace quillavo
