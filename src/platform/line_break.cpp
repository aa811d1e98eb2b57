/*
 * Judges a break from the two neighbouring characters alone: two fixed lists of marks can veto it,
 * and otherwise a space or a code-point range allows it.
 */
#include "platform/line_break.h"

#include <string_view>

namespace engine {

namespace {
bool In(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}
}  // namespace

bool BreaksAnywhere(char32_t c) {
    // Tested first because these letters lie inside the 0x2E80 to 0x9FFF range below, which would
    // otherwise accept them.
    if (c >= 0x3130 && c <= 0x318F) return false;  // Hangul letters: Korean breaks at spaces
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．！？：；・）〕」』】〉》〙〗］｝”’…‥ー々ゝゞヽヾ"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
        U"｡､｣ｧｨｩｪｫｬｭｮｯｰ"
        U".,!?:;)]}%";
    return In(kClosing, c);
}

bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（〔「『【〈《〘〖［｛“‘｢([{";
    return In(kOpening, c);
}

bool MayBreakBetween(char32_t before, char32_t after, bool spaced) {
    // The vetoes outrank `spaced`: 'a' and '!' stay together even with a space between them.
    if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
    // One such side is enough: 'a' next to '漢' may break unspaced, 'a' next to 'b' may not.
    return spaced || BreaksAnywhere(before) || BreaksAnywhere(after);
}

}  // namespace engine
