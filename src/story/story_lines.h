// Every line the chapters speak, in English, with the localization key it is shown under. A
// bubble is asked for by its English line; the line must be in this list at compile time, so a
// new line cannot ship without a key, and a test keeps every key in every language table.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

struct StoryLine {
    std::string_view key;
    std::string_view english;
};

namespace StoryLines {

inline constexpr StoryLine kAll[] = {
    // chapter 1
    {"story_1_1", "Kitty, I guess it's just you and me now! We'll be fine on our own. You think so?"},
    {"story_1_2", "Meow~"},
    {"story_1_3", "Let's start a beautiful life together in this house!"},
    {"story_1_4", "I need to clean up the floor!"},
    {"story_1_5", "Yay me! Smell so good~"},
    {"story_1_6", "It's time for a new sofa"},
    // chapter 2
    {"story_2_1", "I love our new sofa. It looks good in the room!"},
    {"story_2_2", "Something is missing here. Oh, right, we need a table here!"},
    {"story_2_3", "Yeah! We did it!"},
    // chapter 3
    {"story_3_1", "Oh, I'm hungry now. It's time for a cheat meal."},
    {"story_3_2", "Kitty, where are you? Come out, come out, wherever you are~"},
    {"story_3_3", "Oh, you hid in the cabinet? Go out and have your meal now!"},
    // chapter 4 (the closing line's leading blank is its own)
    {"story_4_1", "Ok, what is lacking here?"},
    {"story_4_2", " What a nice carpet here."},
    // chapter 5
    {"story_5_1", "I want to watch TV now, let's set up one here"},
    {"story_5_2", "Well done for me."},
    // chapter 6 and the test room of chapter 14
    {"story_6_1", "Hey, where are you going?"},
    {"story_6_2", "Where are you hiding?"},
    {"story_6_3", "There you are, don't run around like that."},
    // chapter 7
    {"story_7_1", "Hmm, there are so many thing to fix here."},
    {"story_7_2", "Oh, what's a lovely pool"},
    // chapter 8
    {"story_8_1", "May be we need some light here"},
    {"story_8_2", "Okie, that should work."},
    // chapter 9
    {"story_9_1", "Hmm, I wish I have some more flowers"},
    {"story_9_2", "Oh, you bring me some flower seeds? What a good kitty!"},
    // chapter 10 and its test room
    {"story_10_1", "Hey, where are you going? Wait for me"},
    {"story_10_2", "Hmm, it seems to be interesting. Let's give it a try"},
    // chapter 11
    {"story_11_1", "Wow, this show is fun. But let's take a break."},
    {"story_11_2", "Meow ~~"},
    {"story_11_3", "Oh! you seem boring kitten. Let's me give you a gift."},
    {"story_11_4", "Meow Meow~~"},
    {"story_11_5", "Let's pick some thing nice for you."},
    // chapter 12
    {"story_12_1", "Now i see the wallpaper is too old."},
    {"story_12_2", "That better!"},
    // chapter 13
    {"story_13_1", "Carefull kitty, this floor is so old, i need to fix it."},
    {"story_13_2", "Way better, right kitty ?"},
    // chapter 14 and the test room of chapter 6
    {"story_14_1", "Where are you going kitty ?"},
    {"story_14_2", "Where are you now ?"},
    {"story_14_3", "There you are kitty"},
    // chapter 15
    {"story_15_1", "You are so naughty, kitty. Let's me open the window for some fresh air, ok ?"},
    {"story_15_2", "This is nice right kitty!"},
    // chapter 16
    {"story_16_1", "Let's see, what do i need more ...."},
    {"story_16_2", "Yes, i need a place to make-up."},
    // chapter 17
    {"story_17_1", "Now i have a room for myself, let's make it pretty"},
    {"story_17_2", "Meowww ~"},
    {"story_17_3", "This wardrobe is so big!"},
    // chapter 18 and its test room
    {"story_18_1", "I think that good enough, let's go out kitty!"},
    {"story_18_2", "I still miss some green from outside, maybe i should get a plant ?"},
    {"story_18_3", "This is refreshing, right kitty ?"},
    // chapter 19
    {"story_19_1", "Why you still boring kitty ? Do you need a friend ?"},
    {"story_19_2", "Let say hi to new friend kitty!"},
    // chapter 20
    {"story_20_1", "Stop it kitty, you make the fish scare!"},
    {"story_20_2", "Maybe you hungry, let's get you something to eat"},
    {"story_20_3", "Come out kitty"},
    {"story_20_4", "You must be very hungry, i'm sorry kitty"},
};

inline constexpr size_t kNotFound = std::size(kAll);
// The index of an English line in kAll; kNotFound when the list lacks it. (An index, not a
// pointer: compilers with sanitizers cannot compare pointers into the list at compile time.)
constexpr size_t Find(std::string_view english) {
    for (size_t i = 0; i < std::size(kAll); ++i)
        if (kAll[i].english == english) return i;
    return kNotFound;
}

// The line in the player's language; the English line (logged) when the table lacks its key.
std::string Spoken(const StoryLine& line);

}  // namespace StoryLines

// A line a chapter says, checked against the list when the chapter is compiled.
class SpokenLine {
public:
    consteval SpokenLine(std::string_view english) : index_(StoryLines::Find(english)) {
        // Not a constant expression when the line is missing: the chapter does not compile.
        if (index_ == StoryLines::kNotFound) throw "a spoken line is missing from StoryLines::kAll";
    }
    const StoryLine& line() const { return StoryLines::kAll[index_]; }

private:
    size_t index_;
};
