/*
 * Builds interface panels from prefabs on first show and keeps them by path, so later calls reuse
 * the same object. Showing, hiding and queries all find panels through GetPanel, which treats a
 * destroyed panel as absent; the next ShowPanel then builds a new one. Panel hooks run in the
 * middle of these calls and may call back into the frame.
 */
#include "platform/screen_framework.h"

#include "platform/log.h"
#include "platform/prefab.h"
#include "platform/prefab_fields.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace engine {

WH_REGISTER_COMPONENT(UIFrame, f) {}

bool UIPanel::IsVisible() const {
    return gameObject()->activeInHierarchy();
}

void UIPanel::Hide() {
    // Going through the frame is what makes OnPanelHidden run; the plain SetActive below doesn't
    // call it.
    if (UIFrame* f = frame(); f && !panelPath_.empty()) {
        f->HidePanel(panelPath_);
        return;
    }
    gameObject()->SetActive(false);
}

GameObject* UIFrame::ShowPanel(std::string_view path) {
    GameObject* panel = GetPanel(path);
    bool built = false;
    if (!panel) {
        auto prefab = Resources::LoadPrefab(path);
        if (!prefab) {
            Debug::LogError("UIFrame: no panel " + std::string(path));
            return nullptr;
        }
        panel = Instantiate(*prefab, transform());
        if (!panel) {
            Debug::LogError("UIFrame: panel " + std::string(path) + " could not be built");
            return nullptr;
        }
        // A panel draws through its own canvas; the frame's object has none.
        if (!panel->GetComponent<Canvas>()) panel->AddComponent<Canvas>();
        // Assignment replaces a stale entry left by a destroyed panel. It is stored before the
        // hooks run, so they can already find the panel by its path.
        panels_[std::string(path)] = panel;
        built = true;
    }
    UIPanel* ui = panel->GetComponent<UIPanel>();
    if (ui && built) {
        // Path and frame are set before OnPanelSetup, so the hook can use frame() or Hide().
        ui->panelPath_ = std::string(path);
        ui->frame_ = this;
        ui->OnPanelSetup();
    }
    // Must be read before SetActive. A new panel may already be active, so `built` makes its first
    // show count; showing an open panel again only moves it to the front, without OnPanelShown.
    bool wasVisible = panel->activeSelf() && !built;
    panel->SetActive(true);
    // The latest shown panel is drawn last among panels of the same sorting order.
    panel->transform()->SetAsLastSibling();
    if (ui && !wasVisible) ui->OnPanelShown();
    return panel;
}

bool UIFrame::HidePanel(std::string_view path) {
    GameObject* panel = GetPanel(path);
    // Tests the panel's own flag, so a panel under an inactive parent can still be hidden.
    if (!panel || !panel->activeSelf()) return false;
    panel->SetActive(false);
    if (UIPanel* ui = panel->GetComponent<UIPanel>()) ui->OnPanelHidden();
    return true;
}

void UIFrame::HideAllPanels() {
    // Hiding runs panel code, which may show or hide others: walk a copy of the paths.
    std::vector<std::string> paths;
    for (auto& [path, panel] : panels_) paths.push_back(path);
    // Panels that an earlier hook already hid are skipped by HidePanel; one that a hook shows
    // after its turn stays open.
    for (auto& path : paths) HidePanel(path);
}

bool UIFrame::IsPanelOpen(std::string_view path) const {
    GameObject* panel = GetPanel(path);
    return panel && panel->activeSelf();
}

GameObject* UIFrame::GetPanel(std::string_view path) const {
    auto it = panels_.find(path);
    if (it == panels_.end()) return nullptr;
    GameObject* panel = it->second.Get();
    // An object waiting to be destroyed still resolves, so it is ruled out explicitly.
    return panel && !panel->IsPendingDestroy() ? panel : nullptr;
}

UIFrame* UIFrame::ForActiveScene() {
    if (Scene* scene = SceneManager::GetActiveScene())
        for (auto& root : scene->roots())
            if (!root->IsPendingDestroy())
                if (UIFrame* f = root->GetComponentInChildren<UIFrame>(true)) return f;
    // Reached when there is no active scene or no frame in it, so callers that ask first get a
    // frame made for them.
    return GameObject::Create("UIFrame")->AddComponent<UIFrame>();
}

}  // namespace engine
