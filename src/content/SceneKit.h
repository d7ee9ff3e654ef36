// Small builders the scene content uses to lay out objects: sprites on the board or in the
// room, and the UI overlay's canvases, images, texts and buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/Text.h"

namespace engine {
class BoxCollider2D;
class Scene;
}  // namespace engine

namespace quillavo::kit {

// The camera of a scene: tagged "MainCamera", at z = -10.
engine::GameObject& MakeCamera(engine::Scene& scene, engine::Vector2 position, float size,
                               engine::Color background);

// A sprite object at a world position; a missing sprite shows nothing.
engine::GameObject& MakeSprite(engine::Scene& scene, const std::string& name,
                               const std::string& sprite, engine::Vector3 position,
                               engine::GameObject* parent = nullptr,
                               const std::string& sortingLayer = "Default", int order = 0);

// Fills a rectangle of cells (16 pixels each) with one tile sprite, under `parent`.
void TileArea(engine::Scene& scene, engine::GameObject& parent, const std::string& sprite,
              int columns, int rows, engine::Vector2 bottomLeft, int order = 0);

// A trigger box on `o` that covers the named sprite as it is drawn around the object's origin
// (16 pixels a cell), whatever its pivot; a missing sprite gets a box of one cell.
engine::BoxCollider2D& ColliderOverSprite(engine::GameObject& o, const std::string& sprite);

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

// A UI element placed by its anchor point (0..1 of the parent) and offset in reference pixels.
engine::GameObject& MakeElement(engine::Scene& scene, const std::string& name,
                                engine::GameObject& parent, engine::Vector2 anchor,
                                engine::Vector2 offset, engine::Vector2 size);

engine::Text& MakeText(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                       const std::string& text, engine::Vector2 anchor, engine::Vector2 offset,
                       engine::Vector2 size, int fontSize = 32,
                       engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter,
                       engine::Color color = engine::Color::White());

engine::GameObject& MakeImage(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, const std::string& sprite,
                              engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                              engine::Color color = engine::Color::White());

// A button that calls the bound operation `operation` when pressed.
engine::GameObject& MakeButton(engine::Scene& scene, const std::string& name,
                               engine::GameObject& parent, const std::string& operation,
                               const std::string& sprite, engine::Vector2 anchor,
                               engine::Vector2 offset, engine::Vector2 size);

// Gives a scene text the text table's `key` (MultiLanguage shows it in the start-up language
// when the scene starts); the Korean form shows until then.
void Words(engine::Text& text, const std::string& key);

// The light lettering of buttons and cards.
constexpr engine::Color kCardText{1.0f, 0.94f, 0.78f, 1.0f};
// The interface palette shared by the dungeon's panels.
constexpr engine::Color kCream{1.0f, 0.94f, 0.78f, 1.0f};  // figures and captions
constexpr engine::Color kGold{1.0f, 0.84f, 0.35f, 1.0f};   // titles
constexpr engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.7f};   // pixel shadows behind texts
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.62f};     // backdrops behind panels

// A rounded button that calls `operation`, with the caption of the text table's `key`.
engine::GameObject& LabelledButton(engine::Scene& scene, const std::string& name,
                                   engine::GameObject& parent, const std::string& operation,
                                   engine::Vector2 anchor, engine::Vector2 offset,
                                   engine::Vector2 size, const std::string& key);

// A template by name, with the sprite behaviours read from it and the builder of its tree.
engine::TemplateRef MakeTemplate(const std::string& name, const std::string& sprite,
                                 std::function<engine::GameObject&(engine::Scene&)> build);

}  // namespace quillavo::kit
