// The running game world: scenes, the frame loop, time, routines, deferred destruction and the
// engine subsystems that hook into the frame. One World is current at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace engine {

// Points in the frame where subsystems run, in frame order.
enum class FramePhase { Input, Physics, Animate, Render };

// An engine service that lives as long as the world and runs in some phases of each frame.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void OnPhase(FramePhase phase) {}
    // Called before the world's scenes are torn down.
    virtual void OnShutdown() {}
};

struct TimeState {
    double time = 0;                 // scaled game seconds
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
    int targetFrameRate = -1;
};

class World {
public:
    explicit World(std::unique_ptr<ClockSource> clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    // Class-wide game state that belongs to one run of the app (singleton instances, timer ids)
    // registers a reset here; every new World runs them, so each world starts like a fresh app.
    static void AddNewRunHook(std::function<void()> reset);

    // Runs one frame: input, physics, starts and updates, routines, animation, late updates,
    // deferred destruction, then any queued scene switch. Render is a separate call.
    void Step();
    void Render();

    ClockSource& clock() const { return *clock_; }
    TimeState& time() { return time_; }

    Scene* activeScene() const { return active_; }
    Scene* persistentScene() const { return persistent_.get(); }
    std::vector<Scene*> scenes() const;
    // Makes an empty scene and makes it active (tests and tools; games load scene files).
    Scene* CreateScene(const std::string& name);
    // Moves a root object (with its tree) to the root of another scene.
    void MoveRootToScene(GameObject* root, Scene* scene);
    void QueueSceneLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
    // Applies a queued scene load now if its activation is allowed (frame end, start-up).
    void ApplySceneLoad();
    // How many scene loads have been applied; lets services notice a scene change.
    uint64_t sceneLoadCount() const { return sceneLoadCount_; }

    // Every root in every scene, persistent first.
    template <class F> void ForEachRoot(F&& f) const;

    // Subsystems are created on first use and kept until the world ends.
    template <class T> T& GetSubsystem();
    template <class T> T* FindSubsystem() const;

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    size_t routineCount() const { return routines_.size(); }

    // Work posted from any thread, run on the main thread at the start of the next frame.
    void PostToMainThread(std::function<void()> work);

    // Lifecycle plumbing used by GameObject and Component.
    void MarkForDestroy(Object* object);
    void RefreshActivation(GameObject* root);
    void SuspendActivation() { ++activationSuspended_; }
    void ResumeActivation() { --activationSuspended_; }
    bool activationSuspended() const { return activationSuspended_ > 0; }
    // Removes a tree that never woke up (a prefab that failed to build), with no callbacks.
    void DiscardUnawakened(GameObject* root);
    void SetActiveScene(Scene* scene) { active_ = scene; }
    // Destroys everything pending now (frame end, scene switch, shutdown).
    void FlushDestroyed();

private:
    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        uint32_t epoch;
        std::vector<detail::RoutineCoro> stack;  // innermost child last
    };
    void RunPhase(FramePhase phase);
    void RunLifecycle(bool late);
    // Runs Start on every active component that has not had it (a scene just loaded).
    void StartNewObjects();
    void TickRoutines();
    bool Advance(RoutineEntry& entry);  // false when finished
    void DestroyEntry(RoutineEntry& entry);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void DisableTree(GameObject* object);
    void DestroyCallbacks(GameObject* object);
    void RunMainThreadWork();

    std::unique_ptr<ClockSource> clock_;
    TimeState time_;
    double lastReal_ = 0;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<Object*> pendingDestroy_;
    std::deque<RoutineEntry> routines_;  // stable references while bodies start new ones
    uint64_t nextRoutineId_ = 1;
    int activationSuspended_ = 0;
    std::vector<std::type_index> subsystemOrder_;
    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
    std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadWork_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingOp_;
    bool pendingLoad_ = false;
    uint64_t sceneLoadCount_ = 0;
    std::vector<Component*> frameScratch_;
    World* previous_ = nullptr;
};

// Unity-style reading of the current world's time.
namespace Time {
inline float deltaTime() { return World::Current().time().deltaTime; }
inline float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
inline double time() { return World::Current().time().time; }
inline double unscaledTime() { return World::Current().time().unscaledTime; }
inline double realtimeSinceStartup() { return World::Current().time().realtimeSinceStartup; }
inline float timeScale() { return World::Current().time().timeScale; }
void SetTimeScale(float scale);  // negative values are refused and logged
inline long long frameCount() { return World::Current().time().frameCount; }
inline int targetFrameRate() { return World::Current().time().targetFrameRate; }
inline void SetTargetFrameRate(int fps) { World::Current().time().targetFrameRate = fps; }
}  // namespace Time

// ---- templates ----

template <class F>
void World::ForEachRoot(F&& f) const {
    for (auto& r : persistent_->roots_) f(r.get());
    for (auto& s : scenes_)
        for (auto& r : s->roots_) f(r.get());
}

template <class T>
T& World::GetSubsystem() {
    auto key = std::type_index(typeid(T));
    auto it = subsystems_.find(key);
    if (it == subsystems_.end()) {
        it = subsystems_.emplace(key, std::make_unique<T>()).first;
        subsystemOrder_.push_back(key);
    }
    return static_cast<T&>(*it->second);
}

template <class T>
T* World::FindSubsystem() const {
    auto it = subsystems_.find(std::type_index(typeid(T)));
    return it == subsystems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

}  // namespace engine
