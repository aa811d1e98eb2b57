// What the level manager reads from the three room controllers: their objects, doors, level
// entrances and camera edges. Missing pieces read as nullptr.
#pragma once

#include "core/game_types.h"
#include "platform/game_object.h"

class GardenController;
class LivingRoomController;
class BedRoomController;

engine::GameObject* RoomGameObject(engine::Component* room);
// The door of a room that leads to `to`.
engine::GameObject* RoomDoor(GardenController* room, HousePosition to);
engine::GameObject* RoomDoor(LivingRoomController* room, HousePosition to);
engine::GameObject* RoomDoor(BedRoomController* room, HousePosition to);
// The TV variant in use (LIVINGROOM_TV_USED) and the bedside table in use (BEDROOM_TABLE_USED).
engine::GameObject* LivingRoomEntrance(LivingRoomController* room);
engine::GameObject* BedRoomEntrance(BedRoomController* room);
// An entrance was tapped: the hint-hand timer stops, the entrance's collider is switched off
// and the hand hidden.
void CloseEntrance(LivingRoomController* room, engine::GameObject* entrance);
void CloseEntrance(BedRoomController* room, engine::GameObject* entrance);
// Back in the house after the level: the entrance in use takes taps again and the hint hand's
// timer starts over.
void OpenEntrance(LivingRoomController* room);
void OpenEntrance(BedRoomController* room);
// The camera limits of a room object ("LeftEdge", "RightEdge").
void RoomEdges(engine::GameObject* room, engine::GameObject*& left, engine::GameObject*& right);
