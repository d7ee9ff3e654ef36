// The game's two scenes and the order they come in.
#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace quillavo {

inline constexpr const char* kHomeScene = "Home";
inline constexpr const char* kDungeonScene = "MineSweeper";
// The scene the application starts in; it carries the save and audio services.
inline constexpr const char* kFirstScene = kHomeScene;

void BuildHomeScene(engine::Scene& scene);
void BuildDungeonScene(engine::Scene& scene);
// Registers both scenes with the engine by name.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace quillavo
