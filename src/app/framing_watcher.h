// The framing watcher: after every frame of a headless run it checks that what the player must
// see or touch is on the screen, the way a person holding the phone would see it:
//   (a) a shown speech bubble lies inside the screen and its speaker inside the view;
//   (b) every tile, picture and button of a shown mini-game board lies inside the safe area (the
//       screen less the HUD's top and bottom bars);
//   (c) what the story waits for (a hint hand, an add button, the TV, a door, the find-cat
//       button) is in view and is the topmost thing a finger would press there;
//   (d) the view shows the room on display (or a board), never bare background;
//   (e) the MC is in view while a chapter has him act something out (not idle, not on his way),
//       and a scripted walk does not carry him on out of the view through rooms not on display.
// A condition must hold for a few frames running before it is a breach, so a one-frame
// hand-over between steps is not one. The first breach is kept: it names the chapter, the step,
// the game time, the object and its screen rectangle.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace app {

class HeadlessHost;

class FramingWatcher {
public:
    // Breaches known and waiting for their mend: each waiver is a list of pieces that must all
    // appear in a breach's message. A waived breach is kept apart and fails nothing. Process-wide,
    // so every host of a run (and of a test suite) shares them.
    static void SetWaivers(std::vector<std::vector<std::string>> waivers);
    // Reads waivers from a file: one a line, pieces separated by " | ", '#' starts a comment.
    // False (logged) when the file cannot be read.
    static bool LoadWaivers(const std::string& path);
    static bool Waived(const std::string& breach);
    // Called with every breach that is not waived, as it happens (a test suite fails the test
    // that made it). Process-wide; empty by default.
    static void SetOnBreach(std::function<void(const std::string&)> onBreach);

    // Frames a condition may fail in a row before it counts: a tenth of a second.
    static constexpr int kGraceFrames = 6;

    // Looks at the frame just stepped; nothing before the house is loaded.
    void Check();
    // Frames looked at so far (those after the loading scene).
    long long framesChecked() const { return frames_; }
    // The first breach, if any.
    const std::optional<std::string>& breach() const { return breach_; }
    // Breaches matched by a waiver, in the order they happened.
    const std::vector<std::string>& waived() const { return waived_; }
    // Every breach, in the order they happened (a condition that clears and comes back is a new
    // one).
    const std::vector<std::string>& breaches() const { return breaches_; }
    // "framing watcher: N frames checked, ..." for the end of a run.
    std::string Summary() const;

private:
    // One kind of check's run of failing frames.
    struct Streak {
        int frames = 0;
        std::string first;  // the message of its first failing frame
    };
    void Note(Streak& streak, const std::optional<std::string>& failure);

    long long frames_ = 0;
    std::optional<std::string> breach_;
    std::vector<std::string> breaches_;
    std::vector<std::string> waived_;
    Streak bubble_, board_, awaited_, room_, mc_, away_;
    int awayFrames_ = 0;  // frames the MC has walked on out of the view, past the shown room
    std::optional<engine::Vector3> mcAt_;  // where the MC stood last frame
};

}  // namespace app
