/*
 * Turns a story line into the text to show: an empty lookup counts as missing, so a blank
 * translation also logs and yields the English.
 */
#include "story/story_lines.h"

#include "data/localization.h"
#include "data/localization_keys.h"
#include "platform/log.h"

namespace StoryLines {

std::string Spoken(const StoryLine& line) {
    std::string text = Localization::Current().Get(LocalizationKeys::CATEGORY, line.key);
    if (!text.empty()) return text;
    engine::Debug::LogWarning("story: no text for \"" + std::string(line.key) +
                              "\"; the English line is shown");
    return std::string(line.english);
}

}  // namespace StoryLines
