#include "platform/world.h"

#include <algorithm>
#include <exception>

#include "platform/log.h"
#include "platform/prefab.h"

namespace engine {

namespace {
World* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // absorbs float rounding of delays against summed steps
}  // namespace

namespace {
std::vector<std::function<void()>>& NewRunHooks() {
    // Built on first use, so hooks can be added from static initialisers in other files, whatever
    // order those run in.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void World::AddNewRunHook(std::function<void()> reset) { NewRunHooks().push_back(std::move(reset)); }

World::World(std::unique_ptr<ClockSource> clock) : clock_(std::move(clock)) {
    // The resets run before gCurrent changes, so during them Current() still means the previous
    // world, if there is one.
    for (auto& reset : NewRunHooks()) reset();
    previous_ = gCurrent;
    gCurrent = this;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    lastReal_ = clock_->RealSeconds();
    time_.realtimeSinceStartup = 0;
    CreateScene("Untitled");
}

World::~World() {
    // Subsystems hear of the shutdown while the scenes still exist, but are freed only after the
    // flush and the routines, so destroy callbacks can still reach them.
    for (auto& key : subsystemOrder_) subsystems_[key]->OnShutdown();
    // Tear down like an app quit: every object gets its disable and destroy callbacks.
    for (auto& s : scenes_)
        for (auto& r : s->roots_) MarkForDestroy(r.get());
    for (auto& r : persistent_->roots_) MarkForDestroy(r.get());
    FlushDestroyed();
    for (auto& r : routines_) DestroyEntry(r);
    routines_.clear();
    subsystems_.clear();
    // Worlds nest: the inner one must be destroyed first for this to restore the right one.
    gCurrent = previous_;
}

World& World::Current() { return *gCurrent; }
bool World::HasCurrent() { return gCurrent != nullptr; }

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out{persistent_.get()};
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene* World::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    return active_;
}

void World::MoveRootToScene(GameObject* root, Scene* scene) {
    Scene* from = root->scene_;
    if (!from || from == scene || root->parent_) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    // Ownership is taken out before the erase, which would otherwise free the object.
    auto owned = std::move(*it);
    roots.erase(it);
    scene->roots_.push_back(std::move(owned));
    root->SetSceneRecursive(scene);
}

// ---- the frame ----

static void CollectActive(GameObject* o, std::vector<Component*>& out);

void World::Step() {
    World* outer = gCurrent;
    gCurrent = this;
    TimeState& t = time_;
    double real = clock_->RealSeconds();
    double realDelta = std::max(0.0, real - lastReal_);
    lastReal_ = real;
    t.realtimeSinceStartup = real;
    // Sums stay in double so that 60 steps of 1/60 s make one second exactly enough.
    double dt = std::min<double>(realDelta, t.maximumDeltaTime);
    t.unscaledDeltaTime = float(dt);
    t.deltaTime = float(dt * t.timeScale);
    t.unscaledTime += dt;
    t.time += dt * t.timeScale;
    ++t.frameCount;

    RunMainThreadWork();
    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Physics);
    RunLifecycle(false);
    TickRoutines();
    RunPhase(FramePhase::Animate);
    RunLifecycle(true);
    FlushDestroyed();
    uint64_t loads = sceneLoadCount_;
    ApplySceneLoad();
    // A scene loaded at the frame's end is drawn right after it: it is set up first, so its
    // first frame shows it whole rather than as its objects stand before their Start.
    if (sceneLoadCount_ != loads) StartNewObjects();
    gCurrent = outer;
}

void World::StartNewObjects() {
    // What a Start makes is started too, a few rounds deep.
    constexpr int kRounds = 8;
    std::vector<Component*> list;
    for (int round = 0; round < kRounds; ++round) {
        list.clear();
        ForEachRoot([&](GameObject* r) { CollectActive(r, list); });
        bool started = false;
        for (Component* c : list)
            if (!c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                c->Start();
                started = true;
            }
        if (!started) break;
    }
    FlushDestroyed();
}

void World::Render() { RunPhase(FramePhase::Render); }

// A subsystem created during the loop is appended to the order and still gets the phase in
// progress.
void World::RunPhase(FramePhase phase) {
    // Index loop: a subsystem may create another while it runs.
    for (size_t i = 0; i < subsystemOrder_.size(); ++i) subsystems_[subsystemOrder_[i]]->OnPhase(phase);
}

// Parents come before their children, and an inactive object hides its whole subtree. Disabled
// components are collected too; RunLifecycle filters them at call time.
static void CollectActive(GameObject* o, std::vector<Component*>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (auto& c : o->components()) out.push_back(c.get());
    for (auto& child : o->children()) CollectActive(child.get(), out);
}

void World::RunLifecycle(bool late) {
    // Walk a snapshot: callbacks add and remove objects. Destruction is deferred to frame end,
    // so every pointer in the snapshot stays valid for the whole walk.
    std::vector<Component*>& list = frameScratch_;
    // The list is a member to reuse its memory, so a callback must not step this same world: that
    // would clear the list under the loop.
    list.clear();
    ForEachRoot([&](GameObject* r) { CollectActive(r, list); });
    if (!late) {
        // Starts get their own pass, so they all precede the first Update of the frame. A
        // component added by a callback is not in the snapshot and starts next frame; until then
        // it gets no Update or LateUpdate.
        for (Component* c : list)
            if (!c->started_ && c->isActiveAndEnabled()) {
                c->started_ = true;
                c->Start();
            }
    }
    for (Component* c : list) {
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        if (late) c->LateUpdate();
        else c->Update();
    }
}

// ---- activation ----

void World::RefreshActivation(GameObject* root) {
    // ResumeActivation only lowers the counter, so after suspending, this must be called again for
    // the tree to wake.
    if (activationSuspended_ > 0 || !root) return;
    bool active = root->activeInHierarchy();
    // Snapshots again: Awake and OnEnable may add components and children.
    std::vector<Component*> comps;
    comps.reserve(root->components_.size());
    for (auto& c : root->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->pendingDestroy_) continue;
        if (active && !c->awoken_) {
            // Set before the call, so that a refresh triggered from inside Awake can't run Awake
            // twice.
            c->awoken_ = true;
            c->Awake();
        }
        // Evaluated after Awake, which may have disabled the component, destroyed it or
        // deactivated its object; OnEnable is then skipped.
        bool shouldRun = active && c->enabled_ && !c->pendingDestroy_ && root->activeInHierarchy();
        if (shouldRun && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
        } else if (!shouldRun && c->enableCalled_) {
            c->enableCalled_ = false;
            // Disabling only the component leaves the epoch alone, so its routines go on. A
            // routine started at epoch 3 ends once the epoch is 4, even if the object is active
            // again by the next tick.
            if (!root->activeInHierarchy()) ++c->routineEpoch_;  // deactivation ends its routines
            c->OnDisable();
        }
    }
    std::vector<GameObject*> kids;
    for (auto& ch : root->children_) kids.push_back(ch.get());
    for (GameObject* k : kids)
        if (!k->pendingDestroy_) RefreshActivation(k);
}

// ---- destruction ----

void World::MarkForDestroy(Object* object) {
    // Flagged objects are not queued again, so destroying a child after its parent adds nothing.
    // The reverse order queues both, which FlushDestroyed sorts out.
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Children count as destroyed from now on too.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->pendingDestroy_ = true;
            for (auto& c : g->components_) c->pendingDestroy_ = true;
            for (auto& ch : g->children_) stack.push_back(ch.get());
        }
    }
    pendingDestroy_.push_back(object);
}

void World::DisableTree(GameObject* o) {
    for (auto& c : o->components_)
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    for (auto& ch : o->children_) DisableTree(ch.get());
}

// Runs after DisableTree has covered the whole tree, so each OnDisable comes before the first
// OnDestroy. Components that never woke get no OnDestroy.
void World::DestroyCallbacks(GameObject* o) {
    for (auto& c : o->components_)
        if (c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true;
            c->OnDestroy();
        }
    for (auto& ch : o->children_) DestroyCallbacks(ch.get());
}

// Takes the object out of its owner's list without freeing it; the tree is freed when the caller
// drops the result. Null if it isn't in the list.
static std::unique_ptr<GameObject> Detach(GameObject* o, Scene* scene, GameObject* parent,
                                          std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    return owned;
}

void World::DestroyObjectNow(GameObject* o) {
    DisableTree(o);
    DestroyCallbacks(o);
    auto& list = o->parent_ ? o->parent_->children_ : o->scene_->roots_;
    auto owned = Detach(o, o->scene_, o->parent_, list);
    // `owned` frees the tree here; handles to it read as empty from now on.
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_ && !c->destroyCalled_) {
        c->destroyCalled_ = true;
        c->OnDestroy();
    }
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DiscardUnawakened(GameObject* root) {
    auto& list = root->parent_ ? root->parent_->children_ : root->scene_->roots_;
    auto owned = Detach(root, root->scene_, root->parent_, list);
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty()) {
        // Swapped out so that callbacks can queue more objects without disturbing this loop; those
        // form the next batch.
        std::vector<Object*> batch;
        batch.swap(pendingDestroy_);
        // Objects whose ancestor is also in the batch go with it; destroy outermost first.
        std::vector<ObjectId> ids;
        // Ids are resolved again for each object because destroying one may free others later in
        // the batch. The batch pointers serve only for address comparison after that.
        for (Object* o : batch) ids.push_back(o->GetInstanceId());
        for (ObjectId id : ids) {
            Object* o = Object::Resolve(id);
            if (!o) continue;  // already freed with an ancestor
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // If a child and then its parent were destroyed in one frame, the child is skipped
                // here and freed with the parent.
                bool ancestorPending = false;
                for (GameObject* p = go->parent_; p; p = p->parent_)
                    if (std::find(batch.begin(), batch.end(), p) != batch.end()) ancestorPending = true;
                if (!ancestorPending) DestroyObjectNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                bool objectPending = false;
                for (GameObject* p = c->gameObject_; p; p = p->parent_)
                    if (std::find(batch.begin(), batch.end(), p) != batch.end()) objectPending = true;
                if (!objectPending) DestroyComponentNow(c);
            }
        }
    }
}

// ---- scenes ----

void World::QueueSceneLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    // One load is held at a time: a second request before the frame ends replaces the first,
    // operation included.
    pendingScene_ = name;
    pendingOp_ = std::move(op);
    pendingLoad_ = true;
}

void World::ApplySceneLoad() {
    if (!pendingLoad_) return;
    auto op = pendingOp_;
    if (op && !op->allowSceneActivation) {
        op->progress_ = 0.9f;  // loaded as far as it goes while activation is held back
        return;
    }
    // Cleared, with name and operation copied, before any callback runs, so that a load queued
    // from OnDestroy or during loading is kept for later.
    pendingLoad_ = false;
    pendingOp_.reset();
    std::string name = pendingScene_;
    // Unload every scene but the persistent one.
    for (auto& s : scenes_)
        for (auto& r : s->roots_) MarkForDestroy(r.get());
    FlushDestroyed();
    scenes_.clear();
    Scene* scene = CreateScene(name);
    ++sceneLoadCount_;
    if (!LoadSceneFile(*scene, name)) Debug::LogError("Scene '" + name + "' failed to load");
    active_ = scene;
    // A load that failed was logged above and still completes its operation.
    if (op) {
        op->progress_ = 1;
        op->done_ = true;
        if (op->completed) op->completed();
    }
}

// ---- routines ----

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    // The entry now owns the coroutine, which must be destroyed by hand. The owner's current epoch
    // is stored to detect a later deactivation.
    RoutineEntry entry{nextRoutineId_++, owner, owner->routineEpoch_, {routine.Release()}};
    uint64_t id = entry.id;
    entry.stack.back().promise().wait.afterFrame = -1;  // the body's first part runs now
    // A routine that finishes in its first part never enters the list.
    if (Advance(entry)) routines_.push_back(std::move(entry));
    else DestroyEntry(entry);
    return {id};
}

void World::StopRoutine(RoutineHandle handle) {
    // Only the owner is cleared, because a routine may stop itself and its coroutine can't be
    // destroyed while its body is running.
    for (auto& r : routines_)
        if (r.id == handle.id) r.owner.Reset();  // dropped on the next tick
}

void World::DestroyEntry(RoutineEntry& entry) {
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
    entry.stack.clear();
}

static bool WaitOver(const detail::RoutineWait& w, const TimeState& t) {
    // With afterFrame 10 the wait ends on frame 11 at the earliest, even if its time is already
    // up.
    if (t.frameCount <= w.afterFrame) return false;
    switch (w.kind) {
        case detail::RoutineWait::Frame: return true;
        // With `until` at 1.0, a summed time of 0.9999995 passes: the epsilon lifts it to
        // 1.0000005.
        case detail::RoutineWait::GameTime: return t.time + kTimeEpsilon >= w.until;
        case detail::RoutineWait::RealTime: return t.realtimeSinceStartup + kTimeEpsilon >= w.until;
        case detail::RoutineWait::Until: return !w.condition || w.condition();
        case detail::RoutineWait::Child: return false;
    }
    return true;
}

// Resumes the entry as far as it goes this frame; false once the outermost body has finished.
bool World::Advance(RoutineEntry& entry) {
    // Works on the innermost coroutine. When A waits on B, the stack grows from [A] to [A, B];
    // when B finishes it is popped and A resumes in the same frame. On false, coroutines may
    // remain on the stack, and the caller must destroy them.
    while (!entry.stack.empty()) {
        auto top = entry.stack.back();
        auto& wait = top.promise().wait;
        bool first = wait.afterFrame == -1;
        if (!first && wait.kind == detail::RoutineWait::Child) {
            entry.stack.push_back(wait.child);
            // The stack owns the child now; clearing the handle leaves one owner.
            wait.child = {};
            wait.kind = detail::RoutineWait::Frame;
            continue;
        }
        if (!first && !WaitOver(wait, time_)) return true;
        Component* owner = entry.owner.Get();
        // Checked before every resume, since the previous part may have destroyed or deactivated
        // the owner.
        if (!owner || owner->IsPendingDestroy() || owner->routineEpoch_ != entry.epoch ||
            !owner->gameObject()->activeInHierarchy())
            return false;
        top.resume();
        if (top.done() || top.promise().failed) {
            bool failed = top.promise().failed;
            top.destroy();
            entry.stack.pop_back();
            // A failed child ends the whole chain; its parents are not resumed.
            if (failed) return false;
            if (!entry.stack.empty()) entry.stack.back().promise().wait.afterFrame = -1;  // parent goes on now
            continue;
        }
        if (top.promise().wait.kind == detail::RoutineWait::Child) continue;  // start the child now
        return true;
    }
    return false;
}

void World::TickRoutines() {
    // Routines started while ticking wait in the list's tail and are not resumed this frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = routines_[i];
        Component* owner = e.owner.Get();
        bool alive = owner && !owner->IsPendingDestroy() && owner->routineEpoch_ == e.epoch &&
                     owner->gameObject()->activeInHierarchy();
        if (!alive || !Advance(routines_[i])) {
            DestroyEntry(routines_[i]);
            routines_[i].owner.Reset();
        }
    }
    // Finished entries are the ones with an empty stack. They are erased after the loop, so
    // indices and references hold while it runs.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RoutineEntry& e) { return e.stack.empty(); }),
                    routines_.end());
}

// ---- main-thread work ----

void World::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(mainThreadMutex_);
    mainThreadWork_.push_back(std::move(work));
}

void World::RunMainThreadWork() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(mainThreadMutex_);
        // The lock is released before the work runs, so work can post more without deadlock; that
        // runs next frame.
        work.swap(mainThreadWork_);
    }
    for (auto& w : work) w();
}

// ---- facades ----

namespace Time {
void SetTimeScale(float scale) {
    // NaN passes the first test, so isfinite is needed. Zero is allowed and halts scaled time
    // while unscaled time goes on.
    if (scale < 0 || !std::isfinite(scale)) {
        Debug::LogError("Time scale can't be negative");
        return;
    }
    World::Current().time().timeScale = scale;
}
}  // namespace Time

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name == name && !r->IsPendingDestroy()) return r.get();
    return nullptr;
}

namespace SceneManager {
// The switch happens at the end of the frame; code after this call still runs in the old scene.
void LoadScene(const std::string& name) { World::Current().QueueSceneLoad(name, nullptr); }

// The caller can clear allowSceneActivation on the shared operation to hold the switch back; it is
// checked again at the end of each frame.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    World::Current().QueueSceneLoad(name, op);
    return op;
}

Scene* GetActiveScene() { return World::Current().activeScene(); }
}  // namespace SceneManager

}  // namespace engine
