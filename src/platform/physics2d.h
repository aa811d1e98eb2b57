// 2D physics queries over the enabled colliders of the world, and trigger contacts.
//
// "Top-most" among colliders at the same place means: higher sorting layer, then higher sorting
// order (Collider2D::SortingLayer/SortingOrder), then nearer the camera (smaller world z), then
// later in the hierarchy: the one drawn on top. Triggers take part in every query.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/collider2d.h"
#include "platform/world.h"

namespace engine {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;       // world point where the ray meets the collider (the origin when inside)
    Vector2 normal;      // surface normal there; against the ray when it starts inside
    float distance = 0;  // world units from the origin
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

namespace Physics2D {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The top-most collider containing the point, or nullptr.
Collider2D* OverlapPoint(Vector2 point);
// Every collider containing the point, top-most first.
std::vector<Collider2D*> OverlapPointAll(Vector2 point);
// The nearest collider along the ray (ties: top-most). A zero direction or a distance of 0 or
// less tests the origin point alone. The direction need not be of unit length.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity);
// Every collider along the ray, nearest first.
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity);
}  // namespace Physics2D

// The colliders of one world and their trigger contacts; made when the first collider is enabled.
class Physics2DWorld final : public Subsystem {
public:
    void Register(Collider2D* collider);
    // Ends the collider's contacts at once (exit notices to both sides that can still hear).
    void Unregister(Collider2D* collider);
    // Enabled colliders, in the order they were enabled.
    std::vector<Collider2D*> Colliders() const;
    int contactCount() const { return int(contacts_.size()); }

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override { shutDown_ = true; }

    // Orders `list` top-most first.
    static void SortTopMost(std::vector<Collider2D*>& list);

private:
    struct Contact {
        Ref<Collider2D> a, b;
        uint64_t key;
        // Which sides were told of the enter: only those hear of the exit.
        bool aTold = false, bTold = false;
    };
    Contact* FindContact(uint64_t key);
    void NotifyEnded(const std::vector<Contact>& ended);
    void UpdateContacts();
    void RemoveContact(uint64_t key);
    void Notify(Collider2D* self, Collider2D* other, bool enter);

    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Contact> contacts_;
    bool shutDown_ = false;
};

}  // namespace engine
