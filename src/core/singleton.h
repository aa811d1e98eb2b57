// One reachable instance per component class, in three lifetimes:
//   SingletonMono<T>            lives in its scene; made on demand as an empty object named T.
//   SingletonMonoDontDestroy<T> made from the template "Managers/T", kept across scene loads.
//   Singleton<T>                made on demand as "T (Singleton)", kept across scene loads.
// Derived classes that override Awake() or OnDestroy() must call the base's.
#pragma once

#include <mutex>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace singleton_detail {
// The first live T in any loaded scene, inactive objects included.
template <class T>
T* FindInScenes(int* count = nullptr) {
    T* found = nullptr;
    int n = 0;
    engine::World::Current().ForEachRoot([&](engine::GameObject* root) {
        if (root->IsPendingDestroy()) return;
        for (T* t : root->GetComponentsInChildren<T>(true)) {
            if (t->IsPendingDestroy()) continue;
            if (!found) found = t;
            ++n;
        }
    });
    if (count) *count = n;
    return found;
}
// Registers T's reset with the world once, so a new world starts with no instance of T.
template <class Reset>
void RegisterNewRun(bool& registered, Reset reset) {
    if (registered) return;
    registered = true;
    engine::World::AddNewRunHook(reset);
}
}  // namespace singleton_detail

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(syncRoot);
        singleton_detail::RegisterNewRun(registered, [] { instance.Reset(); });
        if (!instance) {
            instance = singleton_detail::FindInScenes<T>();
            if (!instance) {
                engine::GameObject* go = engine::GameObject::Create(engine::TypeNameOf<T>());
                instance = go->AddComponent<T>();
            }
        }
        return instance.Get();
    }
    static bool IsNull() { return !instance; }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (instance && instance.Get() != self) {
            engine::Destroy(gameObject());
            return;
        }
        instance = self;
    }

private:
    static inline std::recursive_mutex syncRoot;
    static inline engine::Ref<T> instance;
    static inline bool registered = false;
};

template <class T>
class SingletonMonoDontDestroy : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard lock(_lock);
        singleton_detail::RegisterNewRun(registered, [] { ResetForNewRun(); });
        if (applicationIsQuitting) return nullptr;
        if (!_instance) {
            int count = 0;
            T* found = singleton_detail::FindInScenes<T>(&count);
            if (found) {
                _instance = found;
                return found;  // more than one: the first found is taken as it is
            }
            const std::string& name = engine::TypeNameOf<T>();
            auto prefab = engine::Resources::LoadPrefab("Managers/" + name);
            if (!prefab) return nullptr;
            engine::GameObject* go = engine::Instantiate(*prefab);
            if (!go) return nullptr;
            T* t = go->GetComponent<T>();
            if (!t) {
                engine::Debug::LogError("Managers/" + name + " has no " + name);
                engine::Destroy(go);
                return nullptr;
            }
            _instance = t;
            go->name = "(singleton) " + name;
            engine::DontDestroyOnLoad(go);
        }
        return _instance.Get();
    }
    std::string GetClassName() const { return className; }
    // A new world (a new run of the app) may make the instance again.
    static void ResetForNewRun() { applicationIsQuitting = false; _instance.Reset(); }

    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this) || !_instance) applicationIsQuitting = true;
    }

protected:
    std::string className = engine::TypeNameOf<T>();

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline bool registered = false;
};

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        singleton_detail::RegisterNewRun(registered, [] { ResetForNewRun(); });
        if (m_ShuttingDown) {
            engine::Debug::LogWarning("[Singleton] Instance '" + engine::TypeNameOf<T>() +
                                      "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(m_Lock);
        if (!m_Instance) {
            m_Instance = singleton_detail::FindInScenes<T>();
            if (!m_Instance) {
                engine::GameObject* go = engine::GameObject::Create(engine::TypeNameOf<T>() + " (Singleton)");
                m_Instance = go->AddComponent<T>();
                engine::DontDestroyOnLoad(go);
            }
        }
        return m_Instance.Get();
    }
    static void ResetForNewRun() { m_ShuttingDown = false; m_Instance.Reset(); }

    void OnDestroy() override { m_ShuttingDown = true; }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
    static inline bool registered = false;
};
