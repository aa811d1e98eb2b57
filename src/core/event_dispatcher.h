// The scene's event bus: the data side tells the interface that something changed.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <vector>

#include "core/event_id.h"
#include "core/singleton.h"

// A listener: a callback and, optionally, the object it belongs to. A listener whose object is
// gone is never called (its captures would dangle); it is dropped like a failing one.
struct EventListener {
    using Callback = std::function<void(engine::Component* sender, const std::any& param)>;
    Callback callback;
    engine::Ref<engine::Object> target;
    uint64_t id = 0;  // given on registration
};

class EventDispatcher : public SingletonMono<EventDispatcher> {
public:
    // Appends the listener; the same callback may be added twice and then runs twice.
    // Returns the id that RemoveListener takes.
    uint64_t RegisterListener(EventID eventID, EventListener::Callback callback,
                              engine::Object* target = nullptr);
    // Calls the listeners in registration order; one that fails is logged and unregistered
    // while the others still run; one added during the post is not called by it.
    void PostEvent(EventID eventID, engine::Component* sender, const std::any& param = {});
    void RemoveListener(EventID eventID, uint64_t listenerId);
    void RemoveRedundancies();
    void ClearAllListener();
    // The number of event identifiers that have listeners.
    int ListenerCount() const { return int(_listenersDict.size()); }

private:
    std::map<EventID, std::vector<EventListener>> _listenersDict;
    uint64_t nextId_ = 1;
};

// The forms every caller uses; the sender is the calling component.
namespace EventDispatcherExtension {
// The listener belongs to `sender`: once `sender` is destroyed it is dropped, never called.
uint64_t RegisterListener(engine::Component* sender, EventID eventID, EventListener::Callback callback);
void PostEvent(engine::Component* sender, EventID eventID, const std::any& param);
void PostEvent(engine::Component* sender, EventID eventID);
}  // namespace EventDispatcherExtension
