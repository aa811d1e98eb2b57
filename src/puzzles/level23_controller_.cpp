#include "puzzles/level23_controller_.h"

#include "house/level_manager.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object_pool.h"
#include "puzzles/level_base_fields.h"

void Level23Controller_::SetUpAnswer() {
    // The counting set-up comes first, so it is done even when there is no sky to build.
    LevelCountNumber::SetUpAnswer();
    if (!attach) return;
    engine::GameObject* sky = engine::Instantiate(attach);
    if (!sky) return;
    // The sky hangs in front of the camera, wherever the house has it looking.
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 c = cam->transform()->position();
        // Only x and y follow the camera: from (3, 2, -10) the sky goes to (3, 2, 0).
        sky->transform()->SetPosition({c.x, c.y, 0});
    }
    if (LevelManager* lm = LevelManager::Existing())
        lm->AddObjectAttach(sky);
    else
        engine::Destroy(sky);
}

engine::Vector3 Level23Controller_::WorldAt(engine::Vector2 screen) {
    // Looked up on first use and kept for later touches.
    if (!_camera) {
        auto cameras = engine::Camera::allCameras();
        if (!cameras.empty()) _camera = cameras.front();
    }
    // With no camera at all, the screen position serves as the world position.
    if (!_camera) return {screen.x, screen.y, 0};
    engine::Vector3 w = _camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    // Depth is set to 0, which puts the light on the same plane as the sky.
    return {w.x, w.y, 0};
}

void Level23Controller_::Update() {
    // The sky's own press area under the question and the number entry: the light is a finger
    // put down there.
    const engine::Transform* sky = transform()->Find("Backdrop");
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began && !isPressDown && sky &&
            OnPuzzle(touch.position, sky)) {
            if (!currentBomb && bomb) currentBomb = engine::ObjectPool::Spawn(bomb);
            isPressDown = true;
            finger_ = touch.fingerId;
        }
        if (!isPressDown || touch.fingerId != finger_) continue;
        if (currentBomb) currentBomb->transform()->SetPosition(WorldAt(touch.position));
        if (touch.phase == engine::TouchPhase::Ended) PutOut();
    }
}

void Level23Controller_::PutOut() {
    if (currentBomb) engine::ObjectPool::Despawn(currentBomb.Get());
    currentBomb.Reset();
    isPressDown = false;
    finger_ = -1;
}

void Level23Controller_::OnDestroy() {
    // A light still out when the level goes must not stay lit over the house.
    PutOut();
}

WH_REGISTER_COMPONENT(Level23Controller_, f) {
    DescribeLevelBase(f);
    using Count = LevelCountNumber;
    // Inherited fields need the cast to become member pointers of this class.
    f.Field("uiHandleNumber",
            static_cast<engine::Ref<UIHandleNumber> Level23Controller_::*>(&Count::uiHandleNumber));
    f.Field("result", static_cast<int Level23Controller_::*>(&Count::result));
    f.Field("attach", &Level23Controller_::attach);
    f.Field("bomb", &Level23Controller_::bomb);
    f.Field("isPressDown", &Level23Controller_::isPressDown);
}
