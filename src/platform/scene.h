// Scenes hold root objects. "Home" and "ModePlay" come from JSON scene files under
// assets/Scenes/; objects kept across scene loads live in a scene of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Finds a root object by name.
    GameObject* FindRoot(std::string_view name) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class World;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// The state of an asynchronous scene load. While `allowSceneActivation` is false the load stops
// at progress 0.9; once allowed, the scene replaces the current ones at the end of a frame.
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Called once the new scene is active (or the load failed).
    std::function<void()> completed;

private:
    friend class World;
    float progress_ = 0;
    bool done_ = false;
};

namespace SceneManager {
// Queues a load that replaces every scene but the persistent one after this frame.
void LoadScene(const std::string& name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
Scene* GetActiveScene();
}  // namespace SceneManager

}  // namespace engine
