// The app going to the background and coming back (the desktop window losing and regaining
// focus, a phone app being left and resumed). Components opt in by inheriting the handler.
#pragma once

namespace engine {

class World;

class ApplicationPauseHandler {
public:
    virtual ~ApplicationPauseHandler() = default;
    // true when the app is paused, false when it resumes.
    virtual void OnApplicationPause(bool paused) = 0;
};

// Tells every active, enabled handler in the world (persistent scene first) and pauses or
// resumes the audio device. Repeating the current state does nothing.
void SendApplicationPause(World& world, bool paused);
bool IsApplicationPaused();

}  // namespace engine
