/*
 * Fills a text widget with the localized text of its key and supplies the UTF-8 case mapping that
 * this uses. Start and OnEnable both lead to Localize, which looks the key up in the current
 * localization and hands the result to SetValue; that writes either the cased text or the
 * missing-text marker. For upper and lower case, MapText decodes each character, passes it through
 * Upper or Lower and encodes it again. Start has to run first, since it finds the widget that the
 * later steps write to.
 */
#include "data/localize_helper.h"

#include "data/localization.h"
#include "platform/prefab_fields.h"
#include "platform/text.h"
#include "platform/ui.h"

WH_REGISTER_COMPONENT(LocalizeHelper, f) {
    f.Field("caseSelect", &LocalizeHelper::caseSelect);
    f.Field("Key", &LocalizeHelper::Key);
    f.Field("Category", &LocalizeHelper::Category);
}

// The widget reference must be set before Localize runs, because an empty Key is taken from the
// widget's text and SetValue writes nothing without a widget.
void LocalizeHelper::Start() {
    _textComponent = GetComponent<engine::Text>();
    _mStarted = true;
    Localize();
}

// Before Start there is no widget reference yet, so enabling does nothing and Start makes the
// first pass. Later enables look the text up again, which also picks up a language changed while
// the object was disabled.
void LocalizeHelper::OnEnable() {
    if (_mStarted) Localize();
}

void LocalizeHelper::Localize() {
    // The adopted key is kept in the field: after the first pass the widget shows a translation,
    // which could not serve as a key the next time.
    if (Key.empty() && _textComponent) Key = _textComponent->text;
    if (Key.empty()) return;
    SetValue(Localization::Current().Get(Category, Key));
}

std::string LocalizeHelper::MissingMarker(std::string_view category, std::string_view key) {
    return "#" + std::string(category) + "_" + std::string(key);
}

bool LocalizeHelper::ApplyCase(TextCaseComponent caseSelect, std::string_view value,
                               std::string& out) {
    switch (caseSelect) {
        case TextCaseComponent::None:
            out = std::string(value);
            return true;
        case TextCaseComponent::UpperCase:
            out = ToUpperText(value);
            return true;
        case TextCaseComponent::LowerCase:
            out = ToLowerText(value);
            return true;
        // No case rule stands behind CamelCase: the widget keeps what it shows.
        case TextCaseComponent::CamelCase:
            return false;
    }
    return false;
}

// The marker skips the case rule, so the key stays readable exactly as spelled, even on an
// UpperCase widget. It is also written for CamelCase, where a found text would leave the widget
// alone.
void LocalizeHelper::SetValue(std::string_view value) {
    engine::Text* text = _textComponent.Get();
    if (!text) return;
    if (value.empty()) {
        text->SetText(MissingMarker(Category, Key));
        return;
    }
    std::string cased;
    if (ApplyCase(caseSelect, value, cased)) text->SetText(std::move(cased));
}

// ---- case mapping ----

namespace {

// Decodes one UTF-8 sequence at `i`; a malformed byte is passed through as itself (-1 marks it).
int Decode(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text counts as malformed. Only one byte is consumed, so
    // decoding picks up again at the very next byte.
    if (len == 0 || i + size_t(len) > s.size()) {
        ++i;
        return -1;
    }
    int cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((cc >> 6) != 0x2) {
            ++i;
            return -1;
        }
        // Each continuation byte adds six bits: 0xC3 0xA9 starts as 3, then (3 << 6) | 0x29 gives
        // 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    return cp;
}

// Ranges where upper and lower case letters alternate, the upper one first (even or odd code
// point as given).
struct PairRange {
    int first, last;
    bool upperEven;
};
// Each range starts on an upper case letter, so stepping back one from a lower case letter stays
// inside the range. Code points with their own rule, such as 0x130, 0x131 and 0x178, lie in the
// gaps.
constexpr PairRange kPairRanges[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true},  {0x0139, 0x0148, false},
    {0x014A, 0x0177, true},  {0x0179, 0x017E, false}, {0x01A0, 0x01A5, true},
    {0x01AF, 0x01B0, false}, {0x01CD, 0x01DC, false}, {0x01DE, 0x01EF, true},
    {0x01F8, 0x021F, true},  {0x03D8, 0x03EF, true},  {0x0460, 0x0481, true},
    {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},
    {0x1E00, 0x1E95, true},  {0x1EA0, 0x1EFF, true},
};

const PairRange* FindPair(int cp) {
    for (const PairRange& r : kPairRanges)
        if (cp >= r.first && cp <= r.last) return &r;
    return nullptr;
}

int Upper(int cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    // 0xF7, and 0xD7 in Lower, are the division and multiplication signs sitting among the
    // letters, so they are left out.
    if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (cp == 0x131) return 'I';
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 0x20;  // Greek
    // Both sigmas share one capital, so lowering the result gives 0x3C3, not the final form.
    if (cp == 0x3C2) return 0x3A3;                                    // final sigma
    if (cp == 0x3AC) return 0x386;
    if (cp >= 0x3AD && cp <= 0x3AF) return cp - 0x25;
    if (cp == 0x3CC) return 0x38C;
    if (cp == 0x3CD || cp == 0x3CE) return cp - 0x3F;
    if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;  // Cyrillic
    if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
    if (const PairRange* r = FindPair(cp)) {
        // For 0x13A in the range from 0x139, upperEven is false and the code point is even, so it
        // is lower case and maps to 0x139.
        bool isUpper = (cp % 2 == 0) == r->upperEven;
        return isUpper ? cp : cp - 1;
    }
    return cp;
}

int Lower(int cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;
    if (cp == 0x178) return 0xFF;
    if (cp == 0x130) return 'i';
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20;
    if (cp == 0x386) return 0x3AC;
    if (cp >= 0x388 && cp <= 0x38A) return cp + 0x25;
    if (cp == 0x38C) return 0x3CC;
    if (cp == 0x38E || cp == 0x38F) return cp + 0x3F;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    if (const PairRange* r = FindPair(cp)) {
        bool isUpper = (cp % 2 == 0) == r->upperEven;
        return isUpper && cp + 1 <= r->last ? cp + 1 : cp;
    }
    return cp;
}

// The map must return a valid code point for any decoded one. Malformed bytes bypass it and are
// copied unchanged, so broken input keeps its bytes.
std::string MapText(std::string_view text, int (*map)(int)) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        int cp = Decode(text, i);
        if (cp < 0)
            out.append(text.substr(start, i - start));
        else
            engine::AppendUtf8(out, char32_t(map(cp)));
    }
    return out;
}

}  // namespace

std::string ToUpperText(std::string_view text) {
    return MapText(text, Upper);
}
std::string ToLowerText(std::string_view text) {
    return MapText(text, Lower);
}
