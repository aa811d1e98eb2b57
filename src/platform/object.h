// Base of everything that lives in a scene, and the weak handle that outlives it safely.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A slot in the process-wide table of live objects: an index plus the generation it was given.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId GetInstanceId() const { return id_; }
    // True from the moment Destroy() marked it until it is gone at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

    // Looks up a live object by id; nullptr once it has been destroyed.
    static Object* Resolve(ObjectId id);

protected:
    bool pendingDestroy_ = false;
    friend class World;

private:
    ObjectId id_;
};

// Weak, generation-checked reference. Reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* target) : id_(target ? target->GetInstanceId() : ObjectId{}), raw_(target) {}  // NOLINT
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const { return raw_ && Object::Resolve(id_) == raw_ ? raw_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Set to an object that has since been destroyed.
    bool Expired() const { return raw_ && !Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    ObjectId id_;
    T* raw_ = nullptr;
};

}  // namespace engine
