/*
 * Builds the scene tree, in which a parent's child list, or the scene's root list, owns the
 * objects through unique_ptr. Transforms store only local values; they find parents and siblings
 * through their GameObject and work out world values by walking up the tree on request. Changes to
 * enabled flags, active flags, components and parents are passed to World's RefreshActivation,
 * which needs the tree to be consistent by then. Destroy only marks through World, so pointers
 * found during a frame are not freed by that call.
 */
#include "platform/game_object.h"

#include <atomic>

#include <algorithm>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/world.h"

namespace engine {

// ---- Component ----

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// The map is keyed by the dynamic type, so a base pointer still gives the derived class's name.
// Rehashing does not move the strings, so the returned reference stays good until the calling
// thread ends.
const std::string& Component::TypeName() const {
    // Cached per dynamic type.
    static thread_local std::unordered_map<const std::type_info*, std::string> names;
    auto& n = names[&typeid(*this)];
    if (n.empty()) n = ClassNameOf(typeid(*this));
    return n;
}

// Without an owner or a current World only the flag changes, and no activation pass runs.
void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_ && World::HasCurrent()) World::Current().RefreshActivation(gameObject_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !pendingDestroy_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || pendingDestroy_) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          gameObject_->name + "' is inactive");
        return {};
    }
    return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }

// Nothing is looked up or removed here: only the epoch that marks this component's older routines
// as dead moves on.
void Component::StopAllCoroutines() { ++routineEpoch_; }

// ---- Transform ----

const std::string& Transform::TypeName() const {
    static const std::string name = "Transform";
    return name;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p ? p->transform() : nullptr;
}

// The parent's matrix stands on the left, so local values apply first: a child at x = 1 under a
// parent at x = 10 with scale 2 lands at 10 + 2 * 1 = 12. Nothing is cached, so the cost grows
// with depth.
Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = Matrix4::TRS(localPosition, localRotation(), localScale);
    Transform* p = parent();
    return p ? p->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

// Inverse of position(): with a parent at x = 10 and scale 2, world x = 12 is stored as local x =
// 1.
void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    Quaternion local = localRotation();
    Transform* p = parent();
    return p ? p->rotation() * local : local;
}

void Transform::SetRotation(const Quaternion& world) {
    Transform* p = parent();
    // Undoes rotation(), which multiplies parent by local: under a parent turned 90 degrees, a
    // world turn of 120 about the same axis is stored as 30.
    Quaternion local = p ? p->rotation().Inverse() * world : world;
    localEulerAngles = local.EulerAngles();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a turned object
// sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

int Transform::childCount() const { return int(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
    auto& c = gameObject()->children_;
    if (index < 0 || index >= int(c.size())) return nullptr;
    return c[size_t(index)]->transform();
}

// Takes one name per round: "Body/Head" looks for "Body", then for "Head" among its children. The
// first live match in sibling order is followed with no backtracking, a missing name ends in
// nullptr, and an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : cur->gameObject()->children_)
            if (child->name == part && !child->IsPendingDestroy()) { next = child->transform(); break; }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// The list that owns this object. Objects with neither parent nor scene share one empty list,
// which must stay empty; the callers here only search it or move entries already in it.
std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
    static std::vector<std::unique_ptr<GameObject>> none;
    GameObject* o = gameObject();
    if (o->parent_) return o->parent_->children_;
    return o->scene_ ? o->scene_->roots_ : none;
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return int(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = GetSiblingIndex();
    // GetSiblingIndex also answers 0 when the object is not in the list, so the slot is checked
    // before it is moved.
    if (list.empty() || list[size_t(from)].get() != gameObject()) return;
    index = std::clamp(index, 0, int(list.size()) - 1);
    // Ownership is taken out before the erase, which would otherwise delete the object. The index
    // counts places in the finished list: moving A to 2 in A B C D leaves B C D, then gives B C A
    // D.
    auto self = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(int(SiblingList().size()) - 1); }

// A transform counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + self->name + "' cannot become a child of its own descendant");
        return;
    }
    // World values are read while the old parent is still linked; after the move they would be
    // computed from the new one.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == self; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);

    if (newParent) {
        GameObject* p = newParent->gameObject();
        self->parent_ = p;
        p->children_.push_back(std::move(owned));
        self->SetSceneRecursive(p->scene_);
    } else {
        self->parent_ = nullptr;
        // An object that loses its parent becomes a root of its own scene, and of the active scene
        // only if it had none.
        Scene* target = self->scene_ ? self->scene_ : World::Current().activeScene();
        target->roots_.push_back(std::move(owned));
        self->SetSceneRecursive(target);
    }
    // When this is false the local values stay as they are, so the object shifts with its new
    // parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::One();
        // World scale 6 under a parent of scale 2 gives local 3. A parent axis of nearly zero
        // cannot be divided out, so the world value is kept as it is.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new ancestors may be inactive where the old ones were active, or the reverse, so this
    // runs after the links are in place.
    World::Current().RefreshActivation(self);
}

// ---- GameObject ----

namespace {
// Relaxed order is enough for both counters, since no other data is published through them.
std::atomic<uint64_t> objectsCreated{0};
std::atomic<uint64_t> objectsShown{0};
}  // namespace

uint64_t GameObject::createdCount() {
    return objectsCreated.load(std::memory_order_relaxed);
}

uint64_t GameObject::shownCount() {
    return objectsShown.load(std::memory_order_relaxed);
}

GameObject::GameObject(std::string n) : name(std::move(n)) {
    objectsCreated.fetch_add(1, std::memory_order_relaxed);
    transform_ = std::make_unique<Transform>();
    // The Transform is held apart from components_ and does not go through Attach, so its back
    // link is set here.
    transform_->gameObject_ = this;
}

GameObject::~GameObject() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    components_.clear();
    transform_.reset();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    World& world = World::Current();
    // The constructor is private, so make_unique cannot be used. The raw pointer stays valid after
    // the move because only ownership changes hands.
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        raw->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(owned));
        raw->scene_ = raw->parent_->scene_;
    } else {
        Scene* scene = world.activeScene();
        scene->roots_.push_back(std::move(owned));
        raw->scene_ = scene;
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // Counts changes of the object's own flag from off to on, even under an inactive ancestor;
    // creation is not counted.
    if (value) objectsShown.fetch_add(1, std::memory_order_relaxed);
    World::Current().RefreshActivation(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    // The back link and the list entry come before the refresh, so lifecycle code run from it can
    // already use gameObject() and GetComponent().
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    World::Current().RefreshActivation(this);
    return raw;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) return nullptr;
    return Attach(type->create());
}

// Objects keep their own copy of the scene pointer, so a move must rewrite the whole subtree.
void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

void Destroy(GameObject* object) {
    if (object && !object->IsPendingDestroy()) World::Current().MarkForDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->IsPendingDestroy()) return;
    // Transform code relies on an object having its transform for life, so it goes only with the
    // object.
    if (dynamic_cast<Transform*>(component)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its object instead");
        return;
    }
    World::Current().MarkForDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parentObject()) object = object->parentObject();  // only whole trees move
    World::Current().MoveRootToScene(object, World::Current().persistentScene());
}

}  // namespace engine
