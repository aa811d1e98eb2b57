/*
 * Sorts what the cat touches by the name of the other object and calls the matching callback or
 * coin. The names must match the content exactly; an unknown one does nothing and leaves collising
 * unset, so it does not block the next trigger.
 */
#include "minigames/hide_and_seek/hns_cat_controller.h"

#include "minigames/hide_and_seek/golden.h"
#include "minigames/hide_and_seek/hns_animation.h"
#include "minigames/hide_and_seek/shiba_time_scan.h"
#include "platform/prefab_fields.h"

void HnSCatController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (collising) return;
    engine::GameObject* o = other->gameObject();
    const std::string& name = o->name;
    if (name == "Gold") {
        collising = true;
        if (auto* coin = o->GetComponent<Golden>()) coin->UpdateCoin();
    } else if (name == "ScanTrigger") {
        collising = true;
        float delay = 0;
        // A trigger without this component passes 0, which the gameplay uses as the length of the
        // seeker's move.
        if (auto* scan = o->GetComponent<ShibaTimeScan>()) delay = scan->delayToScan;
        other->SetEnabled(false);  // each scan trigger fires once
        if (scanCallback) scanCallback(delay);
    } else if (name == "Finish") {
        collising = true;
        if (finishCallback) finishCallback();
        // The follow-up keeps its own reference to the skeleton, so it does not depend on this
        // controller still being there when the run-out ends.
        engine::Ref<engine::SkeletonAnimation> a = anim;
        HnSAnimation::Play(anim.Get(), "Run_Finish", false,
                           [a] { HnSAnimation::Play(a.Get(), "Finish", false); });
    } else if (name == "IncSpeed" || name == "RedSpeed") {
        collising = true;
        // Both names share this branch; the flag is true for IncSpeed and false for RedSpeed.
        if (incSpeedCallback) incSpeedCallback(name == "IncSpeed");
    } else if (name == "BoxTutorial") {
        collising = true;
        if (tutorialCallback) tutorialCallback();
    }
}

void HnSCatController::OnTriggerExit2D(engine::Collider2D*) {
    collising = false;
}

WH_REGISTER_COMPONENT(HnSCatController, f) {
    f.Field("anim", &HnSCatController::anim);
}
