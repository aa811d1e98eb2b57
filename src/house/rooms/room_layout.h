// How the room prefabs are laid out, so the play scene and the level manager can rely on names.
//
// "Prefabs/Rooms/Garden", "Prefabs/Rooms/LivingRoom", "Prefabs/Rooms/BedRoom": one root object
// named "Garden", "LivingRoom", "BedRoom" carrying its room controller. Each room is 14.4 units
// wide (x from -7.2 to 7.2 about its root) and drawn 17.2 units tall (y from -8.6 to 8.6), so a
// portrait camera at the root's y sees wall and floor on any phone. The play scene puts them side
// by side, garden | living room | bedroom, 14.4 units apart (garden at x = -14.4, living room at
// 0, bedroom at 14.4): the doors then sit where the rooms meet.
//
// Children every room has (paths from the room's root):
//   "GardenNodes" / "LivingNodes" / "BedNodes"   the walking node group: "Point1" ... "PointN"
//       (where cats may stand, on open floor about 2 units apart) and the door points:
//         LivingNodes: "LivingToGardenEndPoint", "LivingToBedEndPoint",
//                      "GardenToLivingStartPoint", "BedToLivingStartPoint"
//         GardenNodes: "GardenToLivingEndPoint", "LivingToGardenStarPoint" (so spelled)
//         BedNodes:    "BedToLivingEndPoint", "LivingToBedStartPoint"
//   "FloorCollider"            BoxCollider2D over the walkable floor (a tap there is a walk)
//   "LeftEdge", "RightEdge"    the camera's limits in this room (only x counts)
//   "Doors/GoToLivingRoom"     garden and bedroom; "Doors/GoToGarden", "Doors/GoToBedRoom" in the
//                              living room: BoxCollider2D, shown once the story is finished
//   "Hand"                     living room and bedroom: the hint hand, hidden until its timer
//   "Decor/<Slot>"             each slot's root; its variants "Decor/<Slot>/Op0", "Op1", "Op2"
//                              (Op0 is the empty place, Op1 and Op2 the two variants)
//   "AddButtons/Add<Slot>Button"   the chapters' "add" buttons, hidden, with a BoxCollider2D
// Slots: Garden: Swing, SwimmingPool, Lamp, Pot. LivingRoom: TV, Sofa, Table, Cabinet, Carpet,
// CatFood, Aquarium, CatSit, Pot, Wall, Floor. BedRoom: Bed, BedTable, BedCurtain, BedCabinet.
// Level entrances: "LivingRoom/Decor/TV/Op1" and "Op2" and "BedRoom/Decor/BedTable/Op1" and "Op2"
// carry a BoxCollider2D (the object in use is the one a tap must hit).
//
// Sorting orders: backdrop 0-2, décor 1-8, characters from 9, add buttons 15, hint hand 20,
// the décor choice window 100 and up.
//
// "Prefabs/Screens/ChooseItem": the décor choice window (ChooseItemController), hidden until
// Show(); the play scene nests it once.
#pragma once

namespace room_layout {
constexpr const char* LEFT_EDGE = "LeftEdge";
constexpr const char* RIGHT_EDGE = "RightEdge";
constexpr const char* FLOOR_COLLIDER = "FloorCollider";
constexpr float ROOM_WIDTH = 14.4f;
}  // namespace room_layout
