/*
 * Answers point and ray queries over 2D colliders and tells trigger handlers when pairs begin and
 * stop overlapping. Colliders register in one list, and both jobs read its active members at the
 * moment of use. Query results are put in drawing order, top-most first, with rays sorted by
 * distance before that. In the physics phase the overlapping pairs are compared with the stored
 * contacts: ended ones are removed and reported, then new ones are stored and reported. Handlers
 * may change colliders during these calls, so contacts are updated before the calls and looked up
 * again after them.
 */
#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Gives nullptr without a current world or without the physics subsystem; the queries then return
// no hits.
Physics2DWorld* Find() {
    return World::HasCurrent() ? World::Current().FindSubsystem<Physics2DWorld>() : nullptr;
}

// Where an object stands in the whole hierarchy: its scene, then sibling indices from the root.
std::vector<int> HierarchyPath(GameObject* o) {
    // Collected from the object up to its root, then the scene, and reversed at the end. The
    // second child of the third root object in the first scene gives {0, 2, 1}.
    std::vector<int> path;
    for (GameObject* g = o; g; g = g->parentObject()) path.push_back(g->transform()->GetSiblingIndex());
    auto scenes = World::Current().scenes();
    auto it = std::find(scenes.begin(), scenes.end(), o->scene());
    path.push_back(int(it - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

struct SortKey {
    int layer, order;
    float z;
    std::vector<int> path;
};

SortKey KeyOf(Collider2D* c) {
    return {c->SortingLayer(), c->SortingOrder(), c->transform()->position().z,
            HierarchyPath(c->gameObject())};
}

// Strict ordering for the sort: higher layer, then higher order, then smaller z wins. Paths
// compare element by element and a longer path beats its own prefix, so {0, 2, 1} lies above {0,
// 2} and a child above its parent.
bool Above(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    if (a.z != b.z) return a.z < b.z;
    return a.path > b.path;  // later in the hierarchy is drawn later, so on top
}

uint64_t PairKey(Collider2D* a, Collider2D* b) {
    uint64_t x = a->GetInstanceId().index, y = b->GetInstanceId().index;
    // Ordering the two indices gives a pair the same key whichever collider comes first: 7 and 3
    // both ways give 3 in the high half and 7 in the low half. This relies on an index fitting in
    // 32 bits.
    if (x > y) std::swap(x, y);
    return (x << 32) | y;
}
}  // namespace

// ---- queries ----

void Physics2DWorld::SortTopMost(std::vector<Collider2D*>& list) {
    if (list.size() < 2) return;
    // Keys are built once per collider, because each one walks the hierarchy and allocates a path,
    // too costly to repeat in every comparison.
    std::vector<std::pair<SortKey, Collider2D*>> keyed;
    keyed.reserve(list.size());
    for (Collider2D* c : list) keyed.push_back({KeyOf(c), c});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return Above(a.first, b.first); });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(Vector2 point) {
    std::vector<Collider2D*> out;
    Physics2DWorld* physics = Find();
    if (!physics) return out;
    for (Collider2D* c : physics->Colliders())
        if (c->OverlapPoint(point)) out.push_back(c);
    Physics2DWorld::SortTopMost(out);
    return out;
}

Collider2D* OverlapPoint(Vector2 point) {
    auto all = OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}

// Returns one entry for each active collider hit. A zero direction or a distance that is not
// positive turns the ray into a point test at the origin. A NaN distance or an origin that is not
// finite returns nothing, while an infinite distance is allowed.
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance) {
    std::vector<RaycastHit2D> out;
    Physics2DWorld* physics = Find();
    if (!physics || !std::isfinite(origin.x) || !std::isfinite(origin.y) || std::isnan(distance))
        return out;
    Vector2 dir = direction.Normalized();
    bool pointTest = dir == Vector2{} || !(distance > 0);
    for (Collider2D* c : physics->Colliders()) {
        Shape2D shape = c->WorldShape();
        RaycastHit2D hit;
        if (pointTest) {
            if (!shape.Contains(origin)) continue;
            // A point hit has no surface, so its normal points back against the direction, or is
            // zero when there is none.
            hit = {c, origin, -dir, 0};
        } else {
            float t = 0;
            Vector2 normal;
            if (!shape.Ray(origin, dir, distance, t, normal)) continue;
            // The direction has unit length, so t is both the factor along the ray and the
            // distance in world units.
            hit = {c, origin + dir * t, normal, t};
        }
        out.push_back(hit);
    }
    // Nearest first; equal distances (several colliders around the origin) top-most first.
    std::vector<Collider2D*> order;
    for (auto& h : out) order.push_back(h.collider);
    Physics2DWorld::SortTopMost(order);
    // Each collider occurs once in the list, so its position there serves as its rank. The search
    // is linear, but runs only when two distances are equal.
    auto rank = [&](Collider2D* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
    std::stable_sort(out.begin(), out.end(), [&](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return rank(a.collider) < rank(b.collider);
    });
    return out;
}

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance) {
    auto all = RaycastAll(origin, direction, distance);
    // A miss gives a default-constructed hit.
    return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace Physics2D

// ---- registry ----

void Physics2DWorld::Register(Collider2D* collider) {
    // Registering twice is harmless; a second entry would pair the collider with itself and double
    // its hits.
    if (std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void Physics2DWorld::Unregister(Collider2D* collider) {
    // References whose collider no longer exists are swept out in the same pass.
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(),
                                    [&](const Ref<Collider2D>& c) { return !c || c == collider; }),
                     colliders_.end());
    // Take the contacts out first: exit handlers may disable more colliders.
    std::vector<Contact> ended;
    // Contacts are copied, because the handlers called below can change contacts_ and would upset
    // a loop running over it.
    for (auto& c : contacts_)
        if (c.a == collider || c.b == collider) ended.push_back(c);
    for (auto& c : ended) RemoveContact(c.key);
    NotifyEnded(ended);
}

void Physics2DWorld::NotifyEnded(const std::vector<Contact>& ended) {
    for (auto& c : ended) {
        Collider2D* a = c.a.Get();
        Collider2D* b = c.b.Get();
        // Each side is handed the other collider, so both must still exist for either to be told.
        if (!a || !b) continue;
        // Only a side that was told of the enter hears of the exit, so handlers see the calls in
        // matching pairs.
        if (c.aTold) Notify(a, b, false);
        if (c.bTold) Notify(b, a, false);
    }
}

// Registered colliders can be inactive, so they are filtered on every call. The plain pointers are
// a snapshot for use at once, not for keeping.
std::vector<Collider2D*> Physics2DWorld::Colliders() const {
    std::vector<Collider2D*> out;
    out.reserve(colliders_.size());
    for (auto& c : colliders_)
        if (Collider2D* p = c.Get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

// ---- trigger contacts ----

Physics2DWorld::Contact* Physics2DWorld::FindContact(uint64_t key) {
    // The returned pointer goes into the vector, so adding or removing a contact makes it invalid.
    for (auto& c : contacts_)
        if (c.key == key) return &c;
    return nullptr;
}

void Physics2DWorld::RemoveContact(uint64_t key) {
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&](const Contact& c) { return c.key == key; }),
                    contacts_.end());
}

// Calls the trigger handlers on the object of `self`, passing `other`. An object that is inactive
// or being destroyed gets no calls, not even an exit.
void Physics2DWorld::Notify(Collider2D* self, Collider2D* other, bool enter) {
    if (shutDown_) return;
    GameObject* go = self->gameObject();
    if (!go || go->IsPendingDestroy() || !go->activeInHierarchy()) return;
    // Snapshot: a handler may add or remove components.
    std::vector<Ref<Component>> handlers;
    for (auto& c : go->components())
        if (dynamic_cast<ITriggerHandler*>(c.get())) handlers.push_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.Get();
        // An earlier handler may have destroyed or disabled this one since the snapshot.
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<ITriggerHandler*>(c);
        if (enter) handler->OnTriggerEnter2D(other);
        else handler->OnTriggerExit2D(other);
    }
}

void Physics2DWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Physics || shutDown_) return;
    // Frozen game time moves nothing, so contacts wait with it.
    if (World::Current().time().deltaTime <= 0) return;
    UpdateContacts();
}

void Physics2DWorld::UpdateContacts() {
    std::vector<Collider2D*> live = Colliders();
    std::vector<Shape2D> shapes;
    shapes.reserve(live.size());
    // Shapes are taken once per collider and share their index with `live`, so the pair loop does
    // not rebuild them.
    for (Collider2D* c : live) shapes.push_back(c->WorldShape());

    struct Pair {
        // References rather than pointers, because handlers run before the later pairs are reached
        // and may destroy a collider.
        Ref<Collider2D> a, b;
        uint64_t key;
    };
    std::vector<Pair> now;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            // At least one of the two must be a trigger, and colliders on the same object never
            // make a contact.
            if (!live[i]->isTrigger && !live[j]->isTrigger) continue;
            if (live[i]->gameObject() == live[j]->gameObject()) continue;
            if (Shape2D::Overlap(shapes[i], shapes[j]))
                now.push_back({live[i], live[j], PairKey(live[i], live[j])});
        }
    auto inNow = [&](uint64_t key) {
        return std::any_of(now.begin(), now.end(), [&](const Pair& p) { return p.key == key; });
    };

    // Exits first, so that moving from one trigger straight into the next reads as leave, enter.
    std::vector<Contact> ended;
    // A contact also ends when a collider was switched off, since inactive ones are not in `live`
    // and so form no pair in `now`.
    for (auto& c : contacts_)
        if (!c.a || !c.b || !inNow(c.key)) ended.push_back(c);
    for (auto& c : ended) RemoveContact(c.key);
    NotifyEnded(ended);

    for (auto& p : now) {
        // A lasting overlap is reported only once, when it starts.
        if (FindContact(p.key)) continue;
        Collider2D* a = p.a.Get();
        Collider2D* b = p.b.Get();
        // An earlier handler of this frame may have switched one of them off.
        if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
        // Stored before the call, with only the first side marked as told. If that handler ends
        // the contact, the first side gets its exit and the second, which never heard of it, gets
        // nothing.
        contacts_.push_back({a, b, p.key, true, false});
        Notify(a, b, true);
        // The handler may have ended the contact already (by switching a collider off).
        if (Contact* c = FindContact(p.key)) {
            // Marked before the call, so that an end caused inside this handler also sends it an
            // exit.
            c->bTold = true;
            Notify(b, a, true);
        }
    }
}

}  // namespace engine
