// The interface screen framework: a frame shows panels by resource path. A panel is a prefab
// ("Prefabs/Screens/HUDPanel") built under the frame the first time it is shown and kept, hidden
// or shown, until the frame goes away with its scene. Each panel root carries its own Canvas
// (the frame adds a default one when the prefab has none), so its sorting order decides what is
// drawn on top.
//
//   UIFrame* frame = UIFrame::ForActiveScene();
//   frame->ShowPanel("Prefabs/Screens/HUDPanel");
//   frame->HidePanel("Prefabs/Screens/HUDPanel");
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/object.h"

namespace engine {

class UIFrame;

// Base of the components that drive a panel; it sits on the panel's root object. The frame calls
// the hooks below; a panel built by hand (tests, tools) simply has no frame.
class UIPanel : public Component {
public:
    // The resource path the panel was built from; "" when no frame built it.
    const std::string& panelPath() const { return panelPath_; }
    UIFrame* frame() const { return frame_.Get(); }
    bool IsVisible() const;
    // Hides this panel through its frame (or just deactivates it without one).
    void Hide();

    // Once, right after the frame built the panel (it is awake by then), before the first show.
    virtual void OnPanelSetup() {}
    // Each time the frame shows it (the first time included) and hides it.
    virtual void OnPanelShown() {}
    virtual void OnPanelHidden() {}

private:
    friend class UIFrame;
    std::string panelPath_;
    Ref<UIFrame> frame_;
};

class UIFrame : public Component {
public:
    // Shows the panel built from the prefab at `path`, building it on first use. The root object
    // of the panel, or nullptr (logged with the path) when the prefab is missing or broken.
    GameObject* ShowPanel(std::string_view path);
    // The same, and the panel's component of type T (nullptr when it has none).
    template <class T>
    T* ShowPanel(std::string_view path) {
        GameObject* panel = ShowPanel(path);
        return panel ? panel->GetComponent<T>() : nullptr;
    }
    // Hides a shown panel; false when no panel of that path is shown.
    bool HidePanel(std::string_view path);
    void HideAllPanels();
    bool IsPanelOpen(std::string_view path) const;
    // A panel built before, shown or hidden; nullptr when none was built.
    GameObject* GetPanel(std::string_view path) const;

    // The first frame in the active scene, or a new one named "UIFrame" at its root.
    static UIFrame* ForActiveScene();

private:
    std::map<std::string, Ref<GameObject>, std::less<>> panels_;
};

}  // namespace engine
