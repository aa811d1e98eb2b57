// Stages the three rooms for screenshots (the scene "FixtureRooms"): every décor slot opened
// with one variant in use, one room shown and the camera on it. It writes décor keys into the
// preference store, so run it with a throw-away --data-dir. The settings "fixtureRoom" (0
// garden, 1 living room, 2 bedroom), "fixtureDecorVariant" (1 or 2) and "fixtureLevel" (the
// story level the rooms see; 21 shows doors and the switched-on TV) override the fields;
// "fixtureChooseItem" (an ItemType value) opens the décor choice for that kind, and
// "fixtureChoosePopup" 1 goes on to its confirmation.
#pragma once

#include "platform/game_object.h"

class RoomsFixture : public engine::Component {
public:
    int room = 1;
    int variant = 1;
    int level = 21;
    int chooseItem = 0;
    bool choosePopup = false;
    engine::Ref<engine::GameObject> garden, livingRoom, bedRoom;
    engine::Ref<engine::Transform> cameraTransform;

    void Awake() override;
    void Start() override;
};
