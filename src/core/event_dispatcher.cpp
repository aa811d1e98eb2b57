/*
 * Delivers events to callbacks kept in one list per event id, in the order they were registered.
 * Listeners may register, remove or post while a post is running, so PostEvent looks its list up
 * again after each callback instead of holding on to it. A listener that fails is logged and
 * dropped, and the others still get the event.
 */
#include "core/event_dispatcher.h"

#include <exception>
#include <string>

// Each registration gets its own id, so registering the same callback twice makes two entries that
// are removed separately.
uint64_t EventDispatcher::RegisterListener(EventID eventID, EventListener::Callback callback,
                                           engine::Object* target) {
    uint64_t id = nextId_++;
    _listenersDict[eventID].push_back({std::move(callback), target, id});
    return id;
}

void EventDispatcher::PostEvent(EventID eventID, engine::Component* sender, const std::any& param) {
    auto it = _listenersDict.find(eventID);
    if (it == _listenersDict.end() || it->second.empty()) return;
    // Only the listeners present now are called: one added during the post lies beyond n.
    size_t n = it->second.size();
    for (size_t i = 0; i < n; ++i) {
        // The previous callback may have emptied or erased this list, which would leave the old
        // iterator dangling.
        it = _listenersDict.find(eventID);
        if (it == _listenersDict.end() || i >= it->second.size()) return;
        EventListener listener = it->second[i];  // a copy: the list may change during the call
        std::string failure;
        if (!listener.callback) {
            failure = "the listener is null";
        } else if (listener.target.Expired()) {
            failure = "the listener's object was destroyed";
        } else {
            try {
                listener.callback(sender, param);
            } catch (const std::exception& e) {
                failure = e.what();
            } catch (...) {
                failure = "unknown error";
            }
        }
        // A listener that succeeded stays. One that is null, outlived its target or threw is
        // removed below, so it is logged once and not on each post.
        if (failure.empty()) continue;
        engine::Debug::LogError("EventDispatcher: a listener of event " +
                                std::to_string(int(eventID)) + " failed: " + failure);
        it = _listenersDict.find(eventID);
        if (it == _listenersDict.end()) return;
        auto& list = it->second;
        // Searched by id, since the callback may have shifted positions or removed itself before
        // throwing.
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].id == listener.id) {
                list.erase(list.begin() + long(k));
                // With three listeners and a failure at i = 1, i becomes 0 and n becomes 2; the
                // loop's ++i then reaches the former third one at place 1. At i = 0 the unsigned
                // value wraps round and ++i brings it back to 0.
                if (k <= i) {
                    --i;  // the listener that moved into place i is called next
                    --n;
                }
                break;
            }
        if (list.empty()) {
            _listenersDict.erase(it);
            return;
        }
    }
}

// An unknown event or id changes nothing.
void EventDispatcher::RemoveListener(EventID eventID, uint64_t listenerId) {
    auto it = _listenersDict.find(eventID);
    if (it == _listenersDict.end()) return;
    auto& list = it->second;
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k].id == listenerId) {
            list.erase(list.begin() + long(k));
            break;
        }
    if (list.empty()) _listenersDict.erase(it);
}

void EventDispatcher::RemoveRedundancies() {
    for (auto& [id, list] : _listenersDict)
        std::erase_if(list, [](const EventListener& l) { return !l.callback || l.target.Expired(); });
    // Empty keys go after the walk, not during it.
    std::erase_if(_listenersDict, [](const auto& entry) { return entry.second.empty(); });
}

void EventDispatcher::ClearAllListener() { _listenersDict.clear(); }

namespace EventDispatcherExtension {
uint64_t RegisterListener(engine::Component* sender, EventID eventID, EventListener::Callback callback) {
    // The sender is also the target, so the listener stops being called once that component is
    // destroyed.
    return EventDispatcher::Instance()->RegisterListener(eventID, std::move(callback), sender);
}

void PostEvent(engine::Component* sender, EventID eventID, const std::any& param) {
    EventDispatcher::Instance()->PostEvent(eventID, sender, param);
}

// A listener that casts this empty value with std::any_cast<T>(param) throws bad_any_cast; left
// uncaught, that counts as a failure and removes the listener.
void PostEvent(engine::Component* sender, EventID eventID) { PostEvent(sender, eventID, std::any{}); }
}  // namespace EventDispatcherExtension
