/*
 * Drives the separate animators of one figure as a unit. PlayAnimation starts a state on those
 * parts that have it, at the shared speed, and Start then sets that speed on the remaining parts
 * too, so a figure with no preset animation still obeys timeScale.
 */
#include "puzzles/ui_puppet.h"

#include "platform/log.h"
#include "platform/prefab_fields.h"

std::vector<engine::Animator*> UIPuppet::Parts() const {
    return gameObject()->GetComponentsInChildren<engine::Animator>(true);
}

bool UIPuppet::PlayAnimation(const std::string& name) {
    bool any = false;
    for (engine::Animator* a : Parts()) {
        if (!a->HasState(name)) continue;
        a->speed = timeScale;
        a->Play(name);
        any = true;
    }
    // A name that no part has leaves current_ at the last animation that did start.
    if (!any)
        engine::Debug::LogWarning("UIPuppet " + gameObject()->name + " has no \"" + name + "\"");
    else
        current_ = name;
    return any;
}

void UIPuppet::SetTimeScale(float scale) {
    timeScale = scale;
    for (engine::Animator* a : Parts()) a->speed = scale;
}

void UIPuppet::Start() {
    if (!animationName.empty()) PlayAnimation(animationName);
    SetTimeScale(timeScale);
}

WH_REGISTER_COMPONENT(UIPuppet, f) {
    f.Field("animationName", &UIPuppet::animationName);
    f.Field("timeScale", &UIPuppet::timeScale);
}
