// QA pictures taken while the bot plays: each chapter's puzzle as it stands in the room (a
// mini-game board or the stain to scrub) once it has settled, and the free house right after
// the story, drawn at the options' size into a folder.
#pragma once

#include <set>
#include <string>

namespace app {

class HeadlessHost;

class Shots {
public:
    // Seconds a puzzle or the free house is on screen before its picture is taken.
    static constexpr double SETTLE_SECONDS = 0.4;
    static constexpr double HOUSE_SECONDS = 3.5;  // past the hint hand's three seconds

    Shots(std::string folder, int width, int height)
        : folder_(std::move(folder)), width_(width), height_(height) {}

    // Looks at the frame just stepped: "chapterN.png" for chapter N's puzzle, "free_house.png".
    void AfterFrame(HeadlessHost& host);
    // Pictures saved so far, by file name.
    const std::set<std::string>& saved() const { return saved_; }

private:
    void Save(HeadlessHost& host, const std::string& name);

    std::string folder_;
    int width_, height_;
    std::set<std::string> saved_;
    std::string seen_;      // what was on screen at the last frame ("" for nothing to shoot)
    double seenSince_ = 0;  // real seconds at which it showed
    int drawnHouse_ = 0;    // pictures of the free house drawn so far
};

}  // namespace app
