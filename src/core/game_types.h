// Kinds shared across the game: what is being played, where in the house, which scene.
#pragma once

// The type of the level being played (LevelManager.currentGameType).
enum class GameType { Story = 0, VexaLumo = 1, MarshMallow = 2 };

// A room of the house.
enum class HousePosition { Garden = 0, LivingRoom = 1, BedRoom = 2 };

// The two scenes: MainMenu is "Home", Gameplay is "ModePlay".
enum class TypeScene { MainMenu = 0, Gameplay = 1 };
