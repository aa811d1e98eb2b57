// Which form of a story chapter to load: the usual room or its test-room variant.
//
// Test segment 1711 plays chapters 6-10 and 14-18 in test rooms, which open the two rooms'
// décor in the other order: chapters 6-9 furnish the bedroom instead of the garden, 14-17 the
// garden instead of the bedroom. The segment can change between two runs (remote
// configuration), so the second block does not follow the segment: chapter 14 + k opens
// whichever of the two items chapter 6 + k left closed, and chapter 10 goes on in the form
// chapter 9 was played in. The first block, chapters 6-9, and chapter 18 (both forms open the
// same pot) follow the segment of the moment. Every chapter thus opens an item still closed, so
// a player whose segment changes half-way still furnishes the whole house.
#pragma once

// True when story chapter `level` should load its test-room variant. `segmentWantsVariant` is
// the segment's own choice; levels without a variant answer false.
bool PlayTestRoomVariant(int level, bool segmentWantsVariant);
