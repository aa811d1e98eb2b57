/*
 * Dresses, animates and walks the main character. A walk begins in SetTargetPos, which moves the
 * target object and stores the callback; Update then watches the path walker, and at the end of
 * the path Arrive idles the character, saves if asked and runs the callback through
 * OnTargetReached. The flag isAtDestination keeps one stop from counting as an arrival again in
 * each frame. Skin setters store a part name and rebuild the whole combination. Update does
 * nothing until ActiveAI(true), so scripted moves neither turn the character nor report arrivals.
 */
#include "house/mc_controller.h"

#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "platform/collider2d.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/prefs.h"

WH_REGISTER_COMPONENT(MCController, f) {
    f.Field("mcTarget", &MCController::mcTarget);
    f.Field("setter", &MCController::setter);
    f.Field("ai", &MCController::ai);
    f.Field("mcAnimation", &MCController::mcAnimation);
    f.Field("clothesSkin", &MCController::clothesSkin);
    f.Field("emotionSkin", &MCController::emotionSkin);
    f.Field("shoesSkin", &MCController::shoesSkin);
    f.Field("glassSkin", &MCController::glassSkin);
}

engine::AnimationState* MCController::mcAnimState() const {
    return mcAnimation ? &mcAnimation->state() : nullptr;
}

engine::Skeleton* MCController::mcSkeleton() const {
    return mcAnimation ? &mcAnimation->skeleton() : nullptr;
}

// Fills in just the references that are still empty, so values set earlier are kept. The methods
// that need these parts call it themselves and therefore also work before Start has run.
void MCController::FetchParts() {
    if (!mcAnimation) mcAnimation = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!ai) ai = GetComponent<engine::AIPath>();
    if (!setter) setter = GetComponent<engine::AIDestinationSetter>();
}

void MCController::Start() {
    FetchParts();
    if (!mcAnimation) engine::Debug::LogWarning("MCController: no skeleton animation on the MC");
    if (!ai) engine::Debug::LogWarning("MCController: no path walker on the MC");
    lastPosX = transform()->position().x;
    UpdateCharacterSkin();
}

void MCController::UpdateCharacterSkin() {
    FetchParts();
    engine::Skeleton* skeleton = mcSkeleton();
    if (!skeleton) return;
    std::vector<std::string> parts{clothesSkin, emotionSkin, shoesSkin};
    if (!glassSkin.empty()) parts.push_back(glassSkin);
    mcSkin = skeleton->data().CombineSkins("default", parts);
    skeleton->SetSkin(mcSkin);
    // Without this the slots could keep showing attachments picked under the former skin.
    skeleton->SetSlotsToSetupPose();
}

void MCController::setClothesSkin(std::string_view name) {
    clothesSkin = name;
    UpdateCharacterSkin();
}
void MCController::setEmotionSkin(std::string_view name) {
    emotionSkin = name;
    UpdateCharacterSkin();
}
void MCController::setShooesSkin(std::string_view name) {
    shoesSkin = name;
    UpdateCharacterSkin();
}
void MCController::setGlassSkin(std::string_view name) {
    glassSkin = name;
    UpdateCharacterSkin();
}

void MCController::addEmotionSkin(std::string_view name) {
    // Rebuilding first drops an earlier addition: adding A and then B gives the stored parts plus
    // B, not plus A and B.
    UpdateCharacterSkin();
    engine::Skeleton* skeleton = mcSkeleton();
    if (!skeleton || !mcSkin) return;
    const engine::Skin* extra = skeleton->data().FindSkin(name);
    if (!extra) {
        engine::Debug::LogWarning("MCController: no skin '" + std::string(name) + "'");
        return;
    }
    // A copy, so the stored combination stays as it was built.
    auto skin = std::make_shared<engine::Skin>(*mcSkin);
    skin->AddSkin(extra);
    skeleton->SetSkin(skin);
    skeleton->SetSlotsToSetupPose();
}

void MCController::ResetDefault() {
    clothesSkin = DEFAULT_CLOTHES;
    emotionSkin = DEFAULT_EMOTION;
    shoesSkin = SHOES_IDLE;
    glassSkin.clear();
    UpdateCharacterSkin();
}

void MCController::PlayAnimation(std::string_view name, bool loop) {
    FetchParts();
    if (auto* state = mcAnimState()) state->SetAnimation(0, name, loop);
}

// The callback hangs on the entry made by this call, so it belongs to this one play. Without an
// animation state the method returns and `finish` is not run.
void MCController::PlayAnimation(std::string_view name, std::function<void()> finish) {
    FetchParts();
    auto* state = mcAnimState();
    if (!state) return;
    auto entry = state->SetAnimation(0, name, false);
    if (entry && finish) {
        entry->onComplete = [finish = std::move(finish)](engine::TrackEntry&) { finish(); };
    }
}

void MCController::ActiveAI(bool active) {
    FetchParts();
    if (ai) {
        ai->canSearch = active;
        ai->canMove = active;
    }
    // Update tests this flag, so switching off also stops the turning and the arrival check.
    // Existing() is used below because it does not create a manager when there is none.
    aiActive = active;
    if (LevelManager* lm = LevelManager::Existing()) {
        for (auto* c :
             {lm->livingroomCollider.Get(), lm->bedRoomCollider.Get(), lm->gardenCollider.Get()})
            if (c) c->SetEnabled(active);
    }
}

void MCController::ActiveDestination(bool active) {
    FetchParts();
    if (setter) setter->SetEnabled(active);
}

void MCController::SetTargetPos(float x, float y, float z, bool saveArrival,
                                std::function<void()> callback) {
    FetchParts();
    // A redirect during a walk skips this block, so the walk animation runs on instead of starting
    // over.
    if (!walking) {
        walking = true;
        PlayAnimation("Walk", true);
        setShooesSkin(SHOES_WALK);
    }
    if (engine::GameObject* target = mcTarget.Get()) {
        if (target->transform()->parent() != transform()->parent())
            target->transform()->SetParent(transform()->parent(), false);
        // Set after the reparenting, which keeps the local values and would otherwise shift the
        // world position.
        target->transform()->SetPosition({x, y, z});
    } else {
        engine::Debug::LogWarning("MCController: no walk target object; the walk cannot start");
    }
    reachedTarget = std::move(callback);
    save = saveArrival;
    // A walk to where the walker already stands must still be seen arriving, whichever of the
    // walker and the MC updates first in the next frame.
    isAtDestination = false;
    // With searching off the target is moved but no path is requested here. The setter is
    // refreshed before the search so that the path leads to the new target position.
    if (ai && ai->canSearch) {
        if (setter && setter->isActiveAndEnabled()) setter->Refresh();
        ai->SearchPath();
    }
}

void MCController::Update() {
    if (!aiActive) return;
    // The facing follows the change in x since the last frame: going from 2.0 to 1.5 turns the
    // character by 180 degrees, going back up resets it to 0. An equal x, as in a purely vertical
    // walk, keeps the current facing.
    float x = transform()->position().x;
    if (x < lastPosX)
        transform()->localEulerAngles = {0, 180, 0};
    else if (x > lastPosX)
        transform()->localEulerAngles = {0, 0, 0};
    lastPosX = x;

    // While the path is unfinished the flag stays cleared, so the next end of path counts as a new
    // arrival.
    if (!ai || !ai->reachedEndOfPath()) {
        isAtDestination = false;
        return;
    }
    if (isAtDestination) return;
    Arrive();
}

void MCController::Arrive() {
    // Both the flag and the idle animation are set before the callback. If it starts another walk,
    // SetTargetPos must find `walking` false to play "Walk", and "Idle" must not replace it
    // afterwards.
    walking = false;
    PlayAnimation("Idle", true);
    if (save) {
        PlayerDataPrefabs::LAST_PLAYER_POS(transform()->position());
        PlayerDataPrefabs::LAST_PLAYER_ROTATE(transform()->localEulerAngles);
        PlayerDataPrefabs::LAST_HOUSE_POSITION(LevelManager::currentHousePosition);
        // Flushed now: a walk is rare enough, and a killed app still resumes where it stood.
        engine::PlayerPrefs::Save();
    }
    // Before the callback: it may start the next walk, which must be free to arrive.
    isAtDestination = true;
    OnTargetReached();
}

void MCController::OnTargetReached() {
    // Taken out and cleared before the call, because the callback may store its successor through
    // SetTargetPos; clearing afterwards would wipe that one.
    auto callback = std::move(reachedTarget);
    reachedTarget = nullptr;
    if (callback) callback();
}

void MCController::PlaceAt(engine::Vector3 position, engine::Vector3 eulerAngles) {
    FetchParts();
    transform()->SetPosition(position);
    transform()->localEulerAngles = eulerAngles;
    // Matching the new x keeps Update from reading the jump as movement and overwriting the given
    // rotation.
    lastPosX = position.x;
    if (engine::GameObject* target = mcTarget.Get()) {
        if (target->transform()->parent() != transform()->parent())
            target->transform()->SetParent(transform()->parent(), false);
        target->transform()->SetPosition(position);
    }
    if (ai) {
        ai->Teleport(position);
        if (setter && setter->isActiveAndEnabled()) setter->Refresh();
        ai->SearchPath();
    }
    // A walk under way is dropped without running its callback, and standing at the new spot
    // already counts as having arrived.
    walking = false;
    reachedTarget = nullptr;
    isAtDestination = true;
}
