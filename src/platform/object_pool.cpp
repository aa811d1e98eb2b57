/*
 * Recycles game objects through one registry held by the current world. Spawn finds or creates the
 * template's pool, then Take reuses a kept instance or has Build make one and record which pool
 * owns it. Despawn follows that record back to the pool and parks the instance under an inactive
 * holder. References are weak, so lists are pruned before use in case objects were destroyed in
 * the meantime.
 */
#include "platform/object_pool.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"

namespace engine {

namespace {
// Index 1 with generation 3 packs to 0x0000000100000003. Including the generation keeps a reused
// slot from being taken for its earlier owner.
uint64_t KeyOf(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

struct Pool {
    std::string name;  // for messages
    PrefabRef prefab;
    Ref<GameObject> templateObject;
    std::vector<Ref<GameObject>> kept;
    // How a fresh instance stands, so that a reused one comes back the same way.
    bool hasInitial = false;
    Vector3 initialPosition, initialEuler, initialScale{1, 1, 1};

    void Prune() {
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [](const Ref<GameObject>& o) { return !o || o->IsPendingDestroy(); }),
                   kept.end());
    }
};

struct PoolRegistry final : Subsystem {
    // Pool pointers are passed around while entries may be added; std::map keeps its elements in
    // place, so they stay valid.
    std::map<std::string, Pool> pools;
    std::unordered_map<uint64_t, std::string> owners;  // instance id -> pool key
    Ref<GameObject> holder;

    Transform* Holder() {
        // The holder can be destroyed like any other object, so it is checked on each request and
        // made again when needed.
        if (!holder || holder->IsPendingDestroy()) {
            GameObject* h = GameObject::Create("ObjectPool");
            h->SetActive(false);
            holder = h;
        }
        return holder->transform();
    }

    // Drops ownership records whose instance no longer exists, since destroying an object does not
    // touch this map. The two halves of the key are split back into an id for the lookup.
    void ForgetDead() {
        for (auto it = owners.begin(); it != owners.end();) {
            ObjectId id{uint32_t(it->first >> 32), uint32_t(it->first)};
            if (!Object::Resolve(id)) it = owners.erase(it);
            else ++it;
        }
    }
};

PoolRegistry& Registry() { return World::Current().GetSubsystem<PoolRegistry>(); }

Pool* PoolFor(const PrefabRef& prefab) {
    if (!prefab) {
        Debug::LogError("ObjectPool: no prefab given");
        return nullptr;
    }
    // Indexing creates the pool on first request, even from KeptCount. The prefix keeps prefab
    // paths apart from the keys of live templates.
    Pool& p = Registry().pools["prefab:" + prefab.path];
    p.name = prefab.path;
    p.prefab = prefab;
    return &p;
}

Pool* PoolFor(GameObject* templateObject) {
    if (!templateObject) {
        Debug::LogError("ObjectPool: no template given");
        return nullptr;
    }
    auto key = "object:" + std::to_string(KeyOf(templateObject->GetInstanceId()));
    Pool& p = Registry().pools[key];
    // The name is copied so that Build can still report it after the template has been destroyed.
    p.name = templateObject->name;
    p.templateObject = templateObject;
    return &p;
}

std::string KeyOfPool(const Pool& p) {
    for (auto& [key, pool] : Registry().pools)
        if (&pool == &p) return key;
    return {};
}

GameObject* Build(Pool& pool, Transform* parent) {
    GameObject* made = nullptr;
    if (pool.prefab) {
        made = Instantiate(pool.prefab, parent);
    } else if (GameObject* t = pool.templateObject.Get(); t && !t->IsPendingDestroy()) {
        made = Instantiate(t, parent);
    } else {
        Debug::LogError("ObjectPool: the template '" + pool.name + "' is gone");
        return nullptr;
    }
    if (!made) return nullptr;
    // Recorded from the first instance only, before Spawn has moved it. The values are local, so
    // Take can apply them again under a different parent.
    if (!pool.hasInitial) {
        pool.hasInitial = true;
        pool.initialPosition = made->transform()->localPosition;
        pool.initialEuler = made->transform()->localEulerAngles;
        pool.initialScale = made->transform()->localScale;
    }
    Registry().owners[KeyOf(made->GetInstanceId())] = KeyOfPool(pool);
    return made;
}

GameObject* Take(Pool* pool, Transform* parent) {
    if (!pool) return nullptr;
    Registry().ForgetDead();
    pool->Prune();
    if (pool->kept.empty()) {
        GameObject* made = Build(*pool, parent);
        if (made) made->SetActive(true);
        return made;
    }
    // Prune has just removed dead entries, so Get cannot return null here. The most recently
    // returned instance goes out first.
    GameObject* o = pool->kept.back().Get();
    pool->kept.pop_back();
    Transform* t = o->transform();
    t->SetParent(parent, false);
    t->localPosition = pool->initialPosition;
    t->localEulerAngles = pool->initialEuler;
    t->localScale = pool->initialScale;
    // Activation comes after the parent and pose are restored, so code that runs on enabling does
    // not see the state left by the previous use.
    o->SetActive(true);
    return o;
}

void Fill(Pool* pool, int count) {
    if (!pool) return;
    pool->Prune();
    // Counts kept instances, not those in use: with 2 kept and a count of 5 it builds 3, and it
    // never removes a surplus.
    while (int(pool->kept.size()) < count) {
        GameObject* made = Build(*pool, Registry().Holder());
        // A failed build adds nothing to the list, so carrying on would loop forever.
        if (!made) return;
        made->SetActive(false);
        pool->kept.push_back(made);
    }
}

int Count(Pool* pool) {
    if (!pool) return 0;
    pool->Prune();
    return int(pool->kept.size());
}

GameObject* Place(GameObject* o, Vector3 position) {
    // Null passes through, so a failed Spawn still reaches the caller as nullptr.
    if (o) o->transform()->SetPosition(position);
    return o;
}
}  // namespace

namespace ObjectPool {

GameObject* Spawn(const PrefabRef& prefab, Transform* parent) { return Take(PoolFor(prefab), parent); }
GameObject* Spawn(GameObject* templateObject, Transform* parent) {
    return Take(PoolFor(templateObject), parent);
}
GameObject* Spawn(const PrefabRef& prefab, Vector3 position, Transform* parent) {
    return Place(Spawn(prefab, parent), position);
}
GameObject* Spawn(GameObject* templateObject, Vector3 position, Transform* parent) {
    return Place(Spawn(templateObject, parent), position);
}

void Despawn(GameObject* instance) {
    if (!instance || instance->IsPendingDestroy()) return;
    PoolRegistry& reg = Registry();
    auto owner = reg.owners.find(KeyOf(instance->GetInstanceId()));
    auto pool = owner == reg.owners.end() ? reg.pools.end() : reg.pools.find(owner->second);
    if (pool == reg.pools.end()) {
        Debug::LogWarning("ObjectPool: '" + instance->name + "' was not spawned from a pool; destroyed");
        Destroy(instance);
        return;
    }
    auto& kept = pool->second.kept;
    // A second entry for the same instance would let two later Spawn calls hand out one object to
    // two owners.
    if (std::find(kept.begin(), kept.end(), instance) != kept.end()) return;
    instance->SetActive(false);
    instance->transform()->SetParent(reg.Holder(), false);
    // From here the next Spawn may hand the instance out, so the caller must no longer use its
    // pointer.
    kept.push_back(instance);
}

void Prewarm(const PrefabRef& prefab, int count) { Fill(PoolFor(prefab), count); }
void Prewarm(GameObject* templateObject, int count) { Fill(PoolFor(templateObject), count); }

int KeptCount(const PrefabRef& prefab) { return Count(PoolFor(prefab)); }
int KeptCount(GameObject* templateObject) { return Count(PoolFor(templateObject)); }

}  // namespace ObjectPool

}  // namespace engine
