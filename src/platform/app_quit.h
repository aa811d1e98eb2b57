// The app quitting, told once to the components that care (the game saves its record). The
// host tells it before tearing the world down; if it does not, the world's shutdown does, as
// long as someone asked to watch for it. Every object is still alive when it is told.
#pragma once

namespace engine {

class World;

class ApplicationQuitHandler {
public:
    virtual ~ApplicationQuitHandler() = default;
    virtual void OnApplicationQuit() = 0;
};

// Tells every active, enabled handler in the world (persistent scene first). Only the first
// call in a world does anything.
void SendApplicationQuit(World& world);
// Makes the world's shutdown send the quit notice if nobody did before.
void WatchApplicationQuit(World& world);

}  // namespace engine
