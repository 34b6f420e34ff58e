#pragma once
// The engine: owns every object and scene, and runs one frame per Step(dt) in a fixed order:
//   1 time  2 input (Input hooks)  3 Start  4 fixed steps (FixedUpdate, FixedStep hooks)  5 Update
//   6 routines  7 LateUpdate  8 Render hooks, end-of-frame routines, EndOfFrame hooks
//   9 teardown of destroyed objects, then a requested scene load (SceneLoad)
//
//   engine::EngineConfig config;
//   config.dataDir = "/tmp/save";
//   engine::Engine engine(config);
//   auto obj = engine::GameObject::Create("Player");
//   engine.Step(1.0f / 60);
//
// One engine exists at a time; the static accessors (Time, Settings, GameObject::Create, ...) use it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;
class Settings;
class Config;

struct EngineConfig {
    std::string assetsDir;       // where scenes, templates and other data files live
    std::string dataDir;         // persistent data folder; empty: settings stay in memory
    std::string userConfigFile;  // deployment settings over assets/config/default.toml; empty: none (a
                                 // file named here that cannot be read is logged as an error)
    uint32_t randomSeed = 0x5eed;
    bool consoleLog = true;
};

enum class FramePhase { Input, FixedStep, Render, EndOfFrame, SceneLoad };

struct SceneLoadRequest {
    std::string name;
    int buildIndex = -1;
    std::function<bool(Scene&)> build;   // fills the new scene; false: the load failed (old scene stays gone)
    std::function<void(Scene&)> loaded;  // after the scene is built
    std::shared_ptr<AsyncOperation> operation;
    int notBeforeFrame = 0;  // asynchronous loads finish on a later frame than the one they were asked in
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();  // the running engine (aborts with a clear message when none)
    static Engine* currentOrNull();

    void Step(float dt);
    // Runs frames of dt until `frames` have passed.
    void StepFrames(int frames, float dt);

    // Application life. Quit delivers OnApplicationQuit to every component once.
    void DeliverQuit();
    void DeliverPause(bool paused);
    void DeliverFocus(bool focused);
    bool quitDelivered() const { return quitDelivered_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // Scenes, in load order; the survive-scene-load scene first.
    const std::vector<Scene*>& loadedScenes() const { return sceneOrder_; }
    Scene* activeScene() const { return activeScene_; }
    Scene* surviveScene() const { return surviveScene_; }
    // A new empty scene that becomes the active one; the previous active scene is torn down.
    Scene* ReplaceActiveScene(std::string name, int buildIndex);
    void RequestSceneLoad(SceneLoadRequest request);
    bool sceneLoadPending() const { return pendingLoad_ != nullptr; }

    // Visits every game object of the loaded scenes in order (roots in order, depth first); stop by
    // returning false. Inactive objects only when asked.
    void ForEachGameObject(const std::function<bool(GameObject&)>& visit, bool includeInactive = false) const;

    const EngineConfig& config() const { return config_; }
    Settings& settings() { return *settings_; }
    Config& deployment() { return *deployment_; }

    // Process-wide state above the engine (current instances, shutting-down flags) registers a reset
    // here; it runs when an engine is destroyed so that the next one starts clean.
    static void AddResetHook(std::function<void()> hook);

    // ---- used by GameObject, Component, Object ----
    void Destroy(Object* obj, float delaySeconds);
    void MarkSurvive(GameObject* root);
    void EnrollComponent(Component* c);  // joins the update lists once it is awake
    void QueueStart(Component* c);
    void ForgetComponent(Component* c);  // drops a component that is freed outside the teardown
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(Component* owner);
    void ForgetRoutinesOf(Component* owner);  // the owner is being freed
    void SetRealtimeSource(std::function<double()> source) { realtimeSource_ = std::move(source); }

    struct Clock {
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0, fixedAccumulator = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
        int frameCount = 0;
    };
    Clock& clock() { return clock_; }

    // Counts of live engine objects, for tests and tools.
    size_t gameObjectCount() const;

private:
    struct Hook {
        int id;
        FramePhase phase;
        std::shared_ptr<std::function<void()>> fn;  // shared: a running hook stays alive while hooks change
    };
    struct DelayedDestroy {
        HandleRef target;
        double at;
    };

    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunFixedSteps();
    void RunList(std::vector<Component*>& list, void (Component::*fn)());
    void ResumeRoutines(bool endOfFrame, bool fixedStep);
    bool ResumeOne(detail::RoutineState& s);
    void Finish(detail::RoutineState& s);
    void MarkDestroyRequested(Object* obj);
    void DropFromLists(Component* c);
    void Enlist(int list, Component* c);
    static bool InFixedList(const Component& c);
    uint32_t SlotOf(const Component* c, int list) const;
    void SetSlot(Component* c, int list, uint32_t slot);
    std::vector<Component*>& FrameListAt(int list);
    void TearDownPending();
    void TearDown(GameObject* obj);
    void TearDownComponent(Component* c, bool removeFromOwner);
    void CarryOutSceneLoad();
    void TearDownScene(Scene* scene);
    void Compact();

    EngineConfig config_;
    Clock clock_;
    std::function<double()> realtimeSource_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Config> deployment_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Scene*> sceneOrder_;
    Scene* activeScene_ = nullptr;
    Scene* surviveScene_ = nullptr;

    std::vector<Component*> updateList_, lateList_, fixedList_;
    std::vector<Component*> startQueue_;
    // The start-queue places of components whose type has FixedUpdate (see Component::listSlots_).
    std::unordered_map<const Component*, uint32_t> startSlotsBesideFixed_;
    bool listsDirty_ = false;
    std::vector<Object*> destroyQueue_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    // The unfinished routines of each component that has any, in start order (few components run
    // routines, so they are kept here rather than in every component).
    std::unordered_map<const Component*, std::vector<detail::RoutineState*>> routinesOf_;
    bool routinesDirty_ = false;
    std::unique_ptr<SceneLoadRequest> pendingLoad_;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool quitDelivered_ = false;
    bool quitRequested_ = false;
    bool tearingDownAll_ = false;
};

}  // namespace engine
