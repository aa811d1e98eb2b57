// Scene objects: a GameObject is a named node with an active flag, a Transform and owned
// components. Components receive the lifecycle below; destruction is deferred to frame end.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/type_name.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Routine;
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Base of all components. The lifecycle, in order:
//   Awake      once, when the object is first active (also for disabled components); set up self.
//   OnEnable   each time the component becomes active and enabled.
//   Start      once, before the component's first Update; other objects are awake by then.
//   Update     every frame while active and enabled, in scaled or unscaled time as it chooses.
//   LateUpdate every frame after routines, tweens and animations (camera follow belongs here).
//   OnDisable  each time it stops being active and enabled, and before OnDestroy.
//   OnDestroy  once, at the end of the frame in which it was destroyed; must not create objects.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // The class name used by prefabs, singletons and logs.
    virtual const std::string& TypeName() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines belong to this component: they stop when it is destroyed or its object is
    // deactivated. The body runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Bumped whenever routines of this component must die (deactivation, StopAllCoroutines).
    uint32_t routineEpoch() const { return routineEpoch_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyCalled_ = false;
    uint32_t routineEpoch_ = 0;
};

// Position, rotation (Euler degrees) and scale relative to the parent, and the object's place
// among its siblings.
class Transform final : public Component {
public:
    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale{1, 1, 1};

    Transform* parent() const;
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 world) { SetRotation(Quaternion::Euler(world)); }
    Quaternion localRotation() const { return Quaternion::Euler(localEulerAngles); }
    Vector3 lossyScale() const;

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return worldToLocalMatrix().MultiplyPoint(world);
    }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds a descendant by a slash-separated path of child names ("Body/Head").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;

    const std::string& TypeName() const override;

private:
    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;
};

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";  // a label content gives objects ("Finish", "Player", ...)
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Creates an active object under `parent`, or at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // How many objects have been made so far in this process; lets a subsystem notice new ones.
    static uint64_t createdCount();
    // How many times an object has been set active after being inactive.
    static uint64_t shownCount();
    ~GameObject() override;

    Transform* transform() const { return transform_.get(); }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args> T* AddComponent(Args&&... args);
    // Adds a component by its registered class name; nullptr when the name is unknown.
    Component* AddComponentByName(std::string_view typeName);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Children in sibling order.
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parentObject() const { return parent_; }

private:
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    friend class Transform;
    friend class World;
    friend class Scene;

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
};

// Marks an object (with its children and components) or one component for destruction at the
// end of the current frame. Safe to call twice and on nullptr.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_.get();
    } else {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    if constexpr (std::is_same_v<T, Transform>) {
        out.push_back(transform_.get());
    } else {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) out.push_back(t);
    }
    for (auto& child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* self = GetComponent<T>()) return self;
    for (auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
