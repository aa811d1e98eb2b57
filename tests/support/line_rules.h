// What a reader of Japanese, Chinese, Korean or Thai would take for a badly broken line,
// checked on a laid-out text: a line that starts with a closing mark, a stop, a comma or a
// small kana; one that ends with an opening bracket; a last line of a lone character; Korean
// or Thai broken inside a word (Korean breaks at spaces, Thai at spaces and zero-width spaces).
// The marks are listed here on their own, apart from the layout's tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace testing_support {

inline std::string DrawnLine(const engine::TextLine& line) {
    std::string drawn;
    for (const engine::TextRun& run : line.runs) drawn += run.utf8;
    return drawn;
}

inline std::vector<std::string> DrawnLines(const engine::TextLayout& layout) {
    std::vector<std::string> lines;
    for (const engine::TextLine& line : layout.lines) lines.push_back(DrawnLine(line));
    return lines;
}

// The faults of `layout`, the text `text` laid out in `language` ("ja", "ko", "zh-Hans", ...);
// empty when it reads well.
inline std::vector<std::string> LineBreakFaults(std::string_view text,
                                                const engine::TextLayout& layout,
                                                std::string_view language) {
    static const std::u32string kNeverFirst =
        U"。、．，！？」』）〕】々ー"
        U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    static const std::u32string kNeverLast = U"「『（〔【";
    auto ideographic = [](char32_t c) {
        return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF);
    };
    std::vector<std::string> faults;
    // Where each line sits in the text, and whether a newline (or the text's start) comes
    // before it rather than a wrap.
    std::u32string source;
    std::vector<bool> wordStart;  // a zero-width space marks a Thai word's start
    bool marked = false;
    for (char32_t c : engine::DecodeUtf8(text)) {
        if (c == 0x200B) marked = true;
        if (c == 0x200B || c == '\r') continue;  // drawn as nothing
        source += c;
        wordStart.push_back(marked);
        marked = false;
    }
    std::vector<std::u32string> drawn;
    std::vector<bool> opensParagraph, atSpace;
    size_t cursor = 0;
    for (const engine::TextLine& line : layout.lines) {
        std::u32string d = engine::DecodeUtf8(DrawnLine(line));
        size_t at = d.empty() ? cursor : source.find(d, cursor);
        if (at == std::u32string::npos || at < cursor) {
            faults.push_back("a line is not the text's own: " + DrawnLine(line));
            return faults;
        }
        std::u32string between = source.substr(cursor, at - cursor);
        opensParagraph.push_back(drawn.empty() || between.find(U'\n') != std::u32string::npos ||
                                 d.empty());
        atSpace.push_back(between.find(U' ') != std::u32string::npos ||
                          (at < wordStart.size() && wordStart[at]));
        cursor = at + d.size();
        drawn.push_back(std::move(d));
    }
    auto utf8 = [](const std::u32string& s) {
        std::string out;
        for (char32_t c : s) engine::AppendUtf8(out, c);
        return out;
    };
    for (size_t n = 0; n < drawn.size(); ++n) {
        const std::u32string& d = drawn[n];
        if (d.empty()) continue;
        bool wrapped = !opensParagraph[n];
        bool closesParagraph = n + 1 == drawn.size() || opensParagraph[n + 1];
        std::string where = "line " + std::to_string(n + 1) + " \"" + utf8(d) + "\"";
        if (wrapped && kNeverFirst.find(d.front()) != std::u32string::npos)
            faults.push_back(where + " starts with a closing mark");
        if (wrapped && (language == "ko" || language == "th") && !atSpace[n])
            faults.push_back(where + " starts inside a word");
        if (!closesParagraph && kNeverLast.find(d.back()) != std::u32string::npos)
            faults.push_back(where + " ends with an opening bracket");
        if (wrapped && closesParagraph) {
            int letters = 0;
            for (char32_t c : d) letters += kNeverFirst.find(c) == std::u32string::npos;
            if (letters == 1 && ideographic(d.front()))
                faults.push_back(where + " is a lone character under \"" + utf8(drawn[n - 1]) +
                                 "\"");
        }
    }
    return faults;
}

}  // namespace testing_support
