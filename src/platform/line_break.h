// Where a line of text may break, by the characters on either side. Latin and Cyrillic text
// breaks at spaces; Thai at zero-width spaces placed between words; Chinese and Japanese
// between any two characters except where their readers do not expect it: no line starts with
// a closing mark, a full stop, a comma, a prolonged sound mark or a small kana, and none ends
// with an opening bracket. Korean is written with spaces and breaks at them, never inside a
// word.
#pragma once

namespace engine {

// Scripts written without spaces between words (Han, kana, full-width forms).
bool BreaksAnywhere(char32_t c);
// Marks that stay with the character before them: closing brackets and quotes, stops and
// commas, the iteration and prolonged sound marks and the small kana.
bool NoBreakBefore(char32_t c);
// Marks that stay with the character after them: opening brackets and quotes.
bool NoBreakAfter(char32_t c);

// Whether a line may break between `before` and `after`. `spaced` says a space or a zero-width
// space stands between them.
bool MayBreakBetween(char32_t before, char32_t after, bool spaced);

}  // namespace engine
