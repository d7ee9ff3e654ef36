// The engine: owns the scenes, the clocks, input, the two random streams, bound operations, the
// scheduled calls and sequences, and the subsystems (physics, tweens, UI, audio, rendering).
// Runs the fixed 60 Hz step:
//   input -> physics contacts -> Start -> Update -> scheduled calls -> sequences -> tweens ->
//   end-of-frame waits -> deferred destroys and scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Operations.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Template.h"

namespace engine {

class Physics2D;
class TweenManager;
class UISystem;
class AudioSystem;
class Assets;
class Renderer;
class SoundLibrary;

constexpr double kFixedStep = 1.0 / 60.0;

struct EngineConfig {
  bool headless = true;
  std::string assetDir;  // empty: found by Assets::FindRoot
  std::uint64_t seed = 1;
};

// The requests a game makes of the screen; the window backend applies them.
struct ScreenRequest {
  int width = 1280, height = 800;
  bool fullScreen = false;
  int targetFrameRate = 60;
  bool quitRequested = false;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running (the last one made and not yet gone).
  static Engine& Get();
  static bool Exists();

  const EngineConfig& config() const { return config_; }

  // ---- scenes ----
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return sceneBuilders_.count(name) > 0; }
  // Loads a scene at once (used to start the application); false for an unknown name.
  bool LoadSceneNow(const std::string& name);
  // Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Creates an object in the active scene.
  GameObject& Create(const std::string& name, GameObject* parent = nullptr);
  GameObject& Instantiate(const Template& t, Vector3 position = {}, Vector3 euler = {},
                          GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Moves a root object (and its subtree) into the set that survives scene changes.
  void DontDestroyOnLoad(GameObject& object);
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  GameObject* Find(const std::string& name) const;
  // Calls fn for every object of both scenes, in creation order.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // ---- the application's own events, from the window or the driver ----
  // Calls OnApplicationPause on every awoken, active and enabled component of both scenes.
  // Only a change is told: a second "paused" while paused tells nobody.
  void SignalApplicationPause(bool paused);
  // Calls OnApplicationQuit on the same components, once; later calls do nothing.
  void SignalApplicationQuit();
  bool applicationPaused() const { return applicationPaused_; }
  bool applicationQuitSignalled() const { return applicationQuitSignalled_; }

  // ---- time ----
  void Step();  // one fixed logic step
  long long frameCount() const { return frame_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float deltaTime() const { return static_cast<float>(kFixedStep * timeScale_); }
  float unscaledDeltaTime() const { return static_cast<float>(kFixedStep); }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  Input& input() { return input_; }
  // The rule stream: every draw that decides the game (layout, mines, digs, enemies, prices,
  // placements). Its draws come in an order the rules fix, whatever is drawn or shown.
  Random& rules() { return rules_; }
  // The look stream: draws that only show (camera shake, arrow angles, the hero's idle
  // animations, the home tip), so a difference in what is drawn never moves a rule draw.
  Random& looks() { return looks_; }
  // Seeds both streams from one seed, as the engine does at start.
  void SeedRandom(std::uint64_t seed);
  Operations& operations() { return operations_; }
  ScreenRequest& screen() { return screen_; }
  void Quit() { screen_.quitRequested = true; }

  Physics2D& physics() { return *physics_; }
  TweenManager& tweens() { return *tweens_; }
  UISystem& ui() { return *ui_; }
  AudioSystem& audio() { return *audio_; }
  Assets& assets() { return *assets_; }
  // Music and effects synthesized from the sound assets, made on first use and kept.
  SoundLibrary& sounds();
  // Present in every build: the window backend presents it, headless draws it for screenshots.
  Renderer& renderer() { return *renderer_; }

  // ---- scheduled calls and sequences (used through Component) ----
  void ScheduleCall(Component& owner, const std::string& name, double delay, double period,
                    bool repeating, TimeKind clock, std::function<void()> fn);
  void CancelCalls(const Component& owner, const std::string* name);
  bool HasCall(const Component& owner, const std::string& name) const;
  void StartSequence(Component& owner, const std::string& name, Sequence sequence);
  void StopSequences(const Component& owner, const std::string* name);
  bool HasSequence(const Component& owner, const std::string& name) const;

  // ---- lifecycle (used by GameObject and Component) ----
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void OnComponentEnabledChanged(Component& component);

  // While a batch is open (building a scene or a template) Awake/OnEnable wait for its end.
  void BeginBatch() { ++batchDepth_; }
  void EndBatch();

 private:
  struct ScheduledCall {
    Ref<Component> owner;
    const Component* key;
    std::string name;
    double due;
    double period;
    bool repeating;
    TimeKind clock;
    std::function<void()> fn;
    std::uint64_t order;
    bool cancelled = false;
  };
  struct RunningSequence {
    Ref<Component> owner;
    const Component* key;
    std::string name;
    Sequence::Handle handle;
    bool stopped = false;
    bool running = false;
  };

  void Activate(Component& c);
  // Calls fn on every awoken, active and enabled component, those that survive scene changes
  // first, each scene in creation order; one that a hook destroys or disables on the way is
  // skipped.
  void ForEachLiveComponent(const std::function<void(Component&)>& fn);
  void RunStarts();
  void RunUpdates();
  void RunScheduledCalls();
  void RunSequences(bool endOfFrame);
  void Resume(RunningSequence& seq);
  bool Due(const SequenceWait& wait, bool endOfFrame) const;
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void TearDown(Scene& scene);
  void CompactBehaviours();
  // The update list: started components with an Update of their own, in creation order.
  // Kept loosely: one found hidden or disabled when its turn comes is dropped, and listed
  // again when it is shown or enabled.
  void ListForUpdates(Component& c);
  void UnlistFromUpdates(Component& c);
  void CompactUpdaters();
  // Where the entry of a slot is, or would go, in updaters_.
  std::size_t UpdaterIndex(std::size_t slot) const;
  // Forgets a component that goes: out of creation order and the update list.
  void ForgetBehaviour(Component& c);

  EngineConfig config_;
  std::map<std::string, SceneBuilder> sceneBuilders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingScene_;

  long long frame_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  float timeScale_ = 1;

  Input input_;
  Random rules_;
  Random looks_;
  Operations operations_;
  ScreenRequest screen_;
  bool applicationPaused_ = false;
  bool applicationQuitSignalled_ = false;

  std::vector<Component*> behaviours_;  // creation order; null where destroyed
  bool behaviourHoles_ = false;         // a destroyed component left a null in behaviours_
  struct Updater {
    std::size_t slot;      // the component's place in behaviours_
    Component* component;  // null where dropped or destroyed
  };
  std::vector<Updater> updaters_;       // by slot
  bool updaterHoles_ = false;           // a null in updaters_
  std::uint64_t updatersInserted_ = 0;  // counts insertions, which move later entries
  // Something may have become ready to start (attached, woken, enabled or shown) since the
  // last pass over behaviours_ that started everything ready.
  bool startsDue_ = false;
  std::vector<Ref<Component>> pendingActivation_;
  int batchDepth_ = 0;
  std::vector<std::unique_ptr<ScheduledCall>> calls_;
  std::uint64_t callOrder_ = 0;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;

  std::unique_ptr<Assets> assets_;
  std::unique_ptr<SoundLibrary> sounds_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Renderer> renderer_;
  Engine* previous_ = nullptr;
};

// Unity-like conveniences that read the running engine.
namespace Time {
inline float deltaTime() {
  return Engine::Get().deltaTime();
}
inline float unscaledDeltaTime() {
  return Engine::Get().unscaledDeltaTime();
}
inline float time() {
  return static_cast<float>(Engine::Get().time());
}
inline float unscaledTime() {
  return static_cast<float>(Engine::Get().unscaledTime());
}
inline float timeScale() {
  return Engine::Get().timeScale();
}
inline void SetTimeScale(float s) {
  Engine::Get().SetTimeScale(s);
}
inline long long frameCount() {
  return Engine::Get().frameCount();
}
}  // namespace Time

inline void Destroy(GameObject* o) {
  Engine::Get().Destroy(o);
}
inline void Destroy(Component* c) {
  Engine::Get().Destroy(c);
}
inline GameObject& Instantiate(const Template& t, Vector3 position = {}, Vector3 euler = {},
                               GameObject* parent = nullptr) {
  return Engine::Get().Instantiate(t, position, euler, parent);
}

}  // namespace engine
