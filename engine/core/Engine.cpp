/*
 * Runs the game loop: it owns the clock, the scenes, the settings and the frame lists, and calls
 * hooks, components and routines in a fixed order on each Step. Components remember their places
 * in the frame lists, so leaving a list only nulls an entry, and Compact closes the gaps once the
 * step's loops are over. Destruction has two stages: Destroy marks and queues, and TearDownPending
 * later runs the last callbacks and deletes. Scene loads wait for the end of a step as well, after
 * the pending teardown.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/Config.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The frame lists; the first three are also the order of Component::listSlots_.
enum FrameList { kUpdateList, kLateList, kFixedList, kStartQueue, kFrameLists };

Engine* g_current = nullptr;
// Frames of fixed steps are capped so that one long frame cannot stall the next ones.
constexpr int kMaxFixedStepsPerFrame = 50;

// A function-local static, so that static initialisers in other source files can register hooks
// before main. The list is not cleared by a reset and serves the next engine too.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    if (g_current) {
        std::fprintf(stderr, "engine: a second engine was created while one is running\n");
        std::abort();
    }
    g_current = this;
    detail::g_frameDeltaTime = &clock_.deltaTime;
    Log::SetConsoleEnabled(config_.consoleLog);
    RegisterCoreTypes();
    Random::InitState(config_.randomSeed);
    settings_ = std::make_unique<Settings>(config_.dataDir.empty() ? std::string()
                                                                   : config_.dataDir + "/settings.db");
    deployment_ = std::make_unique<Config>();
    if (!config_.assetsDir.empty()) {
        deployment_->LoadFile(config_.assetsDir + "/config/default.toml", false);
        deployment_->KnowLoadedKeys();  // the default file names every setting there is
    }
    // Read after KnowLoadedKeys, so that a misspelt key in the user file is reported.
    if (!config_.userConfigFile.empty()) deployment_->LoadFile(config_.userConfigFile, false);

    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    surviveScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    activeScene_ = scenes_.back().get();
    sceneOrder_ = {surviveScene_, activeScene_};
}

Engine::~Engine() {
    // Quit goes out while the scenes are still whole. The scenes then go in reverse order, the
    // active one before the surviving one.
    DeliverQuit();
    tearingDownAll_ = true;
    for (Scene* s : std::vector<Scene*>(sceneOrder_.rbegin(), sceneOrder_.rend())) TearDownScene(s);
    // Templates and other objects outside scenes.
    while (GameObject* root = GameObject::AnyLive()) {
        while (root->transform()->parent()) root = root->transform()->parent()->gameObject();
        // Starts from the topmost parent, which takes its whole tree along; the loop ends when no
        // live object is left.
        TearDown(root);
    }
    for (auto& s : routines_)
        if (!s->done) Finish(*s);
    routines_.clear();
    // Commits again, because OnDisable and OnDestroy may have changed settings since DeliverQuit.
    settings_->Commit();
    settings_.reset();
    g_current = nullptr;
    detail::g_frameDeltaTime = nullptr;
    GameObject::ReleaseIdlePool();
    detail::ReleaseIdleObjectPools();
    // A hook may register another one: run those that were there when the reset began.
    for (size_t i = 0, n = ResetHooks().size(); i < n; ++i) {
        // Copied out, since a hook that registers another may make the vector reallocate while it
        // runs.
        auto hook = ResetHooks()[i];
        hook();
    }
}

Engine& Engine::current() {
    if (!g_current) {
        std::fprintf(stderr, "engine: no engine is running\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

void Engine::AddResetHook(std::function<void()> hook) {
    ResetHooks().push_back(std::move(hook));
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::make_shared<std::function<void()>>(std::move(hook))});
    return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
    // Empties the entry but keeps it in the vector, so the indexes of a RunHooks loop in progress
    // stay right.
    for (auto& h : hooks_)
        if (h.id == id) h.fn.reset();
}

void Engine::RunHooks(FramePhase phase) {
    // The size is read afresh each time round, so a hook added for this same phase during the loop
    // still runs in it.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            auto fn = hooks_[i].fn;  // a hook may add or remove hooks
            (*fn)();
        }
}

void Engine::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::Step(float dt) {
    // 1. time
    Clock& c = clock_;
    // The clock moves first, so the whole step sees one time. With dt 0.02 and timeScale 0.5, time
    // gains 0.01 and unscaledTime 0.02; timeScale 0 halts time, and with it the fixed steps.
    c.frameCount += 1;
    c.unscaledDeltaTime = dt;
    c.deltaTime = dt * c.timeScale;
    c.unscaledTime += dt;
    c.time += c.deltaTime;
    c.realtime = realtimeSource_ ? realtimeSource_() : c.realtime + dt;
    // 2. input and pointer events
    RunHooks(FramePhase::Input);
    // 3. Start
    RunStarts();
    // 4. fixed steps
    RunFixedSteps();
    // 5. Update
    RunList(updateList_, &Component::Update);
    // 6. routines
    ResumeRoutines(false, false);
    // 7. LateUpdate
    RunList(lateList_, &Component::LateUpdate);
    // 8. rendering, end of frame
    RunHooks(FramePhase::Render);
    // The flags choose which waiting routines to resume: the first stands for the end of the
    // frame, the second for a fixed step, and neither for the pass after Update.
    ResumeRoutines(true, false);
    RunHooks(FramePhase::EndOfFrame);
    settings_->FlushFrame();
    // 9. teardown, scene load
    TearDownPending();
    // Comes after the pending teardown, and before Compact, which must be last because it moves
    // list entries that the loops above reach by index.
    CarryOutSceneLoad();
    Compact();
}

void Engine::RunStarts() {
    // Components enabled during this step (by another Start) start in the same step.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* comp = startQueue_[i];
        if (!comp) continue;
        comp->queuedForStart_ = false;
        // The place is given up before Start runs, so a component dropped during its own Start
        // does not touch the queue again.
        SetSlot(comp, kStartQueue, Component::kNoSlot);
        // One that was disabled before its turn leaves the queue unstarted; with queuedForStart_
        // cleared, QueueStart can take it again.
        if (comp->started_ || comp->IsDestroyRequested() || !comp->isActiveAndEnabled()) continue;
        comp->started_ = true;
        comp->Start();
    }
    startQueue_.clear();
}

void Engine::RunFixedSteps() {
    Clock& c = clock_;
    c.fixedAccumulator += c.deltaTime;
    int steps = 0;
    // Spends the saved-up time in equal steps and carries the rest over: 0.05 saved with a step of
    // 0.02 gives two steps and leaves 0.01. The test for a positive step matters, as a step of 0
    // would never use up the time.
    while (c.fixedAccumulator >= c.fixedDeltaTime && c.fixedDeltaTime > 0) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        // After 50 steps the remaining time is thrown away, so fixedTime falls behind time in such
        // a frame.
        if (++steps > kMaxFixedStepsPerFrame) {
            c.fixedAccumulator = 0;
            break;
        }
        c.fixedTime += c.fixedDeltaTime;
        RunList(fixedList_, &Component::FixedUpdate);
        RunHooks(FramePhase::FixedStep);
        ResumeRoutines(false, true);
    }
}

void Engine::RunList(std::vector<Component*>& list, void (Component::*fn)()) {
    // Components that join during the loop wait for the next frame (they have not started yet anyway).
    // Every entry within the first n is a live component or null until the end of the frame. The
    // components, their objects and transforms come from block pools in the order they were made, which
    // is the order of this list: the walk reads each kind of memory front to back.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* comp = list[i];
        if (!comp || !comp->started_ || !comp->enabled_ || comp->IsDestroyRequested()) continue;
        // MarkDestroyRequested marks game objects and not their components, so the owner has to be
        // asked too.
        if (comp->gameObject_->IsDestroyRequested()) continue;
        if (!comp->gameObject_->activeInHierarchy()) continue;
        (comp->*fn)();
    }
}

// ---- objects ----

size_t Engine::gameObjectCount() const {
    return GameObject::liveCount();
}

// The order of this array must match the FrameList values, which are used as its indexes.
std::vector<Component*>& Engine::FrameListAt(int list) {
    std::vector<Component*>* lists[kFrameLists] = {&updateList_, &lateList_, &fixedList_, &startQueue_};
    return *lists[list];
}

void Engine::Enlist(int list, Component* c) {
    std::vector<Component*>& entries = FrameListAt(list);
    SetSlot(c, list, static_cast<uint32_t>(entries.size()));
    entries.push_back(c);
}

// Whether the component's third list place is its fixed list's (else it is its start queue's).
bool Engine::InFixedList(const Component& c) {
    return c.updatable_ && (c.callbacks_ & Component::kFixedUpdate);
}

// A component stores three places for four lists. The start queue borrows the third one when the
// component is not in the fixed list; a component with FixedUpdate needs both, so its queue place
// is kept in startSlotsBesideFixed_. updatable_ and callbacks_ must therefore not change while a
// component is listed, or its place would be looked up in the wrong spot.
uint32_t Engine::SlotOf(const Component* c, int list) const {
    if (list == kFixedList && !InFixedList(*c)) return Component::kNoSlot;  // the place is the queue's
    if (list != kStartQueue) return c->listSlots_[list];
    if (!InFixedList(*c)) return c->listSlots_[kFixedList];
    auto it = startSlotsBesideFixed_.find(c);
    return it == startSlotsBesideFixed_.end() ? Component::kNoSlot : it->second;
}

// The counterpart of SlotOf, with the same choice of spot. Giving up a queue place kept in the map
// erases its entry, so the map holds only components that are waiting for Start.
void Engine::SetSlot(Component* c, int list, uint32_t slot) {
    if (list != kStartQueue)
        c->listSlots_[list] = slot;
    else if (!InFixedList(*c))
        c->listSlots_[kFixedList] = slot;
    else if (slot == Component::kNoSlot)
        startSlotsBesideFixed_.erase(c);
    else
        startSlotsBesideFixed_[c] = slot;
}

// Appends to each list whose callback the component has. It does not check for an earlier entry,
// so it must be called once per component: a second entry would overwrite the remembered place and
// leave the first one behind after a drop.
void Engine::EnrollComponent(Component* c) {
    if (!c->updatable_) return;
    if (c->callbacks_ & Component::kUpdate) Enlist(kUpdateList, c);
    if (c->callbacks_ & Component::kLateUpdate) Enlist(kLateList, c);
    if (c->callbacks_ & Component::kFixedUpdate) Enlist(kFixedList, c);
}

void Engine::QueueStart(Component* c) {
    if (c->queuedForStart_ || c->started_ || !c->updatable_)
        return;  // transforms have no Start and may be replaced
    c->queuedForStart_ = true;
    Enlist(kStartQueue, c);
}

void Engine::ForgetComponent(Component* c) {
    StopRoutinesOf(c);
    DropFromLists(c);
}

void Engine::DropFromLists(Component* c) {
    // Nulled, not erased: a loop of this frame may be walking the list; Compact removes them.
    for (int list = 0; list < kFrameLists; ++list) {
        const uint32_t slot = SlotOf(c, list);
        if (slot == Component::kNoSlot) continue;
        FrameListAt(list)[slot] = nullptr;
        SetSlot(c, list, Component::kNoSlot);
        listsDirty_ = true;
    }
}

void Engine::Destroy(Object* obj, float delaySeconds) {
    if (!obj || obj->destroyRequested_) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying the transform component is not allowed; destroy its game object instead.");
        return;
    }
    if (delaySeconds > 0) {
        // Kept by handle and not marked yet, so the object goes on running until its time comes.
        // The delay counts scaled time: 2 seconds asked for at time 10 fall due in the first step
        // whose time reaches 12.
        delayed_.push_back({obj->handle(), clock_.time + delaySeconds});
        return;
    }
    MarkDestroyRequested(obj);
    destroyQueue_.push_back(obj);
}

// Marks the object and, for a game object, its descendants. Only the top one is queued by the
// callers, since TearDown takes the children with it.
void Engine::MarkDestroyRequested(Object* obj) {
    obj->destroyRequested_ = true;
    // The whole tree leaves the frame's remaining steps; it still answers calls until the teardown.
    if (auto* go = dynamic_cast<GameObject*>(obj))
        for (Transform* child : go->transform()->children()) MarkDestroyRequested(child->gameObject());
}

// Moves a whole tree to the surviving scene, which scene loads leave alone. The object must be in
// its scene's root list: the result of the search is erased without a check.
void Engine::MarkSurvive(GameObject* root) {
    Scene* from = root->scene();
    if (!from || from == surviveScene_) return;
    auto& roots = from->roots_;
    roots.erase(std::find(roots.begin(), roots.end(), root));
    surviveScene_->roots_.push_back(root);
    root->SetSceneRecursive(surviveScene_);
}

void Engine::TearDownPending() {
    for (size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].target.Alive()) {
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (clock_.time >= delayed_[i].at) {
            Object* obj = delayed_[i].target.Get();
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            // An object destroyed directly before its delay ran out is already queued and must not
            // be queued twice.
            if (!obj->destroyRequested_) {
                MarkDestroyRequested(obj);
                destroyQueue_.push_back(obj);
            }
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more: keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Works on handles because tearing down one object may delete others of the batch; their
        // handles then give null. The queue is emptied first, so whatever OnDestroy adds forms the
        // next batch.
        std::vector<HandleRef> batch;
        for (Object* o : destroyQueue_) batch.push_back(o->handle());
        destroyQueue_.clear();
        for (auto& h : batch) {
            Object* o = h.Get();
            if (!o) continue;  // went with its parent
            if (auto* go = dynamic_cast<GameObject*>(o))
                TearDown(go);
            else if (auto* comp = dynamic_cast<Component*>(o))
                TearDownComponent(comp, true);
        }
    }
}

// Runs the last callbacks of one component and takes it out of the frame lists. With
// removeFromOwner it is also unlinked and deleted; without it, that is left to TearDown, which
// deletes the whole object.
void Engine::TearDownComponent(Component* c, bool removeFromOwner) {
    StopRoutinesOf(c);
    GameObject* go = c->gameObject_;
    // The flags are cleared before the calls, so neither callback can come twice. When TearDown
    // has already sent OnDisable, this part is skipped.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    // Must come before any delete, or the next walk of a list would reach freed memory.
    DropFromLists(c);
    if (!removeFromOwner) return;
    go->UnlinkComponent(c);
    c->DetachHandle();
    delete c;
}

// Deletes a game object and its tree at once. The order is children, then the routines of its
// components, then OnDisable for the components, and only then OnDestroy, so no OnDestroy runs
// while a sibling component still awaits its OnDisable.
void Engine::TearDown(GameObject* obj) {
    // Children first.
    while (!obj->transform_->children().empty()) TearDown(obj->transform_->children().back()->gameObject());
    obj->destroyRequested_ = true;
    const ComponentList components = obj->components();
    for (Component* c : components) c->destroyRequested_ = true;
    for (Component* c : components) StopRoutinesOf(c);
    for (Component* c : components)
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    for (Component* c : obj->components()) TearDownComponent(c, false);
    // Taking the object out of its parent's or scene's list is also what ends the loops that tear
    // down the last entry until none is left.
    if (Transform* parent = obj->transform_->parent_) {
        // Children are torn down from the last one: search from the back.
        auto& s = parent->ChildList();
        // A reverse iterator's base lies one past its element, hence the std::next: for the last
        // child it gives end minus one, the child itself.
        if (auto it = std::find(s.rbegin(), s.rend(), obj->transform_); it != s.rend())
            s.erase(std::next(it).base());
    } else if (Scene* scene = obj->scene_) {
        // Scenes are torn down from their last root: search from the back.
        auto& r = scene->roots_;
        if (auto it = std::find(r.rbegin(), r.rend(), obj); it != r.rend()) r.erase(std::next(it).base());
    }
    delete obj;
}

void Engine::Compact() {
    if (listsDirty_) {
        // The start queue is left out: RunStarts empties it, and components queued after that keep
        // their places for the next step.
        for (int list : {kUpdateList, kLateList, kFixedList}) {
            std::vector<Component*>& entries = FrameListAt(list);
            size_t kept = 0;
            for (Component* c : entries)
                if (c) {
                    // Survivors move forward in their old order and learn their new place: in [A,
                    // null, B], B goes from 2 to 1.
                    SetSlot(c, list, static_cast<uint32_t>(kept));
                    entries[kept++] = c;
                }
            entries.resize(kept);
        }
        listsDirty_ = false;
    }
    if (routinesDirty_) {
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
            routines_.end());
        routinesDirty_ = false;
    }
}

// ---- scenes ----

void Engine::TearDownScene(Scene* scene) {
    while (!scene->roots_.empty()) TearDown(scene->roots_.back());
    scene->loaded_ = false;
}

// Tears the active scene down and puts an empty one in its place; the surviving scene stays.
// Pointers to the old scene are invalid afterwards.
Scene* Engine::ReplaceActiveScene(std::string name, int buildIndex) {
    Scene* old = activeScene_;
    TearDownScene(old);
    // Objects that the teardown callbacks asked to destroy go now, before the old scene is deleted
    // and the new one exists.
    TearDownPending();
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == old; }),
        scenes_.end());
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    activeScene_ = scenes_.back().get();
    sceneOrder_ = {surviveScene_, activeScene_};
    return activeScene_;
}

void Engine::RequestSceneLoad(SceneLoadRequest request) {
    // Only one load can be pending. If B replaces A, completing B completes A as well, so a
    // routine waiting on A is not left hanging. A request with the same operation is excepted,
    // since it would otherwise complete itself.
    if (pendingLoad_ && pendingLoad_->operation && pendingLoad_->operation != request.operation) {
        // A later request replaces this one; whoever waits on the earlier one is released with it.
        auto earlier = pendingLoad_->operation;
        auto later = request.operation ? request.operation : std::make_shared<AsyncOperation>();
        request.operation = later;
        later->completed.Add([earlier] { earlier->Complete(); });
    }
    pendingLoad_ = std::make_unique<SceneLoadRequest>(std::move(request));
}

void Engine::CarryOutSceneLoad() {
    if (!pendingLoad_ || pendingLoad_->notBeforeFrame > clock_.frameCount) return;
    // Taken out of pendingLoad_ first, so a load requested by the build or loaded callback is kept
    // for a later step.
    auto request = std::move(pendingLoad_);
    Scene* scene = ReplaceActiveScene(request->name, request->buildIndex);
    bool ok = request->build ? request->build(*scene) : true;
    if (ok && request->loaded) request->loaded(*scene);
    // Completes even when the build failed, which releases the waiters; only the loaded callback
    // depends on success.
    if (request->operation) request->operation->Complete();
}

// Visits parents before children, the surviving scene first, until visit returns false. Unless
// includeInactive is set, an inactive object hides its whole subtree. The walk runs over the live
// lists, so visit must not add, move or delete objects.
void Engine::ForEachGameObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& g) -> bool {
        if (!includeInactive && !g.activeInHierarchy()) return true;
        if (!g.IsDestroyRequested() && !visit(g)) return false;
        for (Transform* child : g.transform()->children())
            if (!walk(*child->gameObject())) return false;
        return true;
    };
    for (Scene* s : sceneOrder_)
        for (GameObject* root : s->roots_)
            if (!walk(*root)) return;
}

// ---- application ----

namespace {
// Collects handles first and calls afterwards, because a callback may create or destroy objects.
// Each component is checked again just before its call, as an earlier callback may have disabled
// it.
template <typename F>
void ForEveryComponent(Engine& e, F f) {
    std::vector<HandleRef> all;
    e.ForEachGameObject(
        [&](GameObject& g) {
            for (Component* c : g.components()) all.push_back(c->handle());
            return true;
        },
        false);
    for (auto& h : all)
        if (auto* c = static_cast<Component*>(h.Get()); c && c->isActiveAndEnabled()) f(*c);
}
}  // namespace

void Engine::DeliverQuit() {
    if (quitDelivered_) return;
    // Set before the callbacks, so a quit requested from inside one does not start over, and the
    // destructor does not repeat an earlier delivery.
    quitDelivered_ = true;
    ForEveryComponent(*this, [](Component& c) { c.OnApplicationQuit(); });
    settings_->Commit();
}

void Engine::DeliverPause(bool paused) {
    ForEveryComponent(*this, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::DeliverFocus(bool focused) {
    ForEveryComponent(*this, [&](Component& c) { c.OnApplicationFocus(focused); });
}

}  // namespace engine
