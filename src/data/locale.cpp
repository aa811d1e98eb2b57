/*
 * Answers questions about languages from two fixed tables: one gives each platform language its
 * stored name and culture code, the other lists the menu languages. The lookups by language go
 * through Find, which uses the enumerator's value as an index, while parsing a stored name
 * searches the same table. Locale builds on this to turn a language into a CultureInfo, falling
 * back to a default when the table has no culture for it.
 */
#include "data/locale.h"

#include <array>

#include "platform/log.h"

namespace {

// The views refer to string literals, which live as long as the program, so the functions below
// can hand them out without copying.
struct LanguageEntry {
    SystemLanguage language;
    std::string_view name;
    std::string_view culture;  // empty: no culture of its own
};

// Every enumerator with its stored name and its culture, in enumeration order.
constexpr std::array<LanguageEntry, 43> kLanguages{{
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh-CN"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "hr"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh-CN"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh-TW"},
    {SystemLanguage::Unknown, "Unknown", ""},
}};

// Relies on row i of kLanguages describing the enumerator with value i: Vietnamese is 39 and its
// row is at index 39. A language added or moved in the enumeration needs the same change in the
// table, or names and cultures shift to the wrong language.
const LanguageEntry* Find(SystemLanguage language) {
    int i = static_cast<int>(language);
    // An enum class can hold a cast value outside its enumerators, so both ends are checked.
    // Unknown, 42, is the last index of the 43 rows and passes.
    if (i < 0 || i >= int(kLanguages.size())) return nullptr;
    return &kLanguages[size_t(i)];
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const LanguageEntry* e = Find(language);
    return e ? e->name : std::string_view();
}

// The comparison is case-sensitive, so "vietnamese" gives nullopt. The text "Unknown" is a match
// and returns SystemLanguage::Unknown, which callers must tell apart from nullopt.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (const LanguageEntry& e : kLanguages)
        if (e.name == name) return e.language;
    return std::nullopt;
}

// The prefix is a code of its own and not a culture code: Simplified Chinese has "zhcn" here but
// "zh-CN" above, and Spanish has "sp" but "es". Neither can stand in for the other. The list is
// built on the first call and the reference stays valid afterwards.
const std::vector<Language>& GameLanguages() {
    static const std::vector<Language> languages = {
        {"en", "English", SystemLanguage::English},
        {"fr", "Français", SystemLanguage::French},
        {"ja", "日本語", SystemLanguage::Japanese},
        {"ko", "한국어", SystemLanguage::Korean},
        {"zhcn", "简体中文", SystemLanguage::ChineseSimplified},
        {"zhtw", "繁體中文", SystemLanguage::ChineseTraditional},
        {"ru", "Русский", SystemLanguage::Russian},
        {"pt", "Português", SystemLanguage::Portuguese},
        {"id", "Indonesia", SystemLanguage::Indonesian},
        {"sp", "Español", SystemLanguage::Spanish},
        {"vi", "Tiếng Việt", SystemLanguage::Vietnamese},
        {"th", "ไทย", SystemLanguage::Thai},
    };
    return languages;
}

namespace Kelvo::Localization {

std::optional<std::string_view> Locale::CultureCode(SystemLanguage language) {
    const LanguageEntry* e = Find(language);
    // Two cases end here: a value outside the table, and Unknown, whose culture is empty. Chinese
    // and ChineseSimplified both give "zh-CN", so a code does not lead back to a single language.
    if (!e || e->culture.empty()) return std::nullopt;
    return e->culture;
}

CultureInfo Locale::GetCultureInfoByLanguage(SystemLanguage language) {
    return GetCultureInfoByLanguage(language, CultureInfo(std::string(DEFAULT_CULTURE)));
}

CultureInfo Locale::GetCultureInfoByLanguage(SystemLanguage language,
                                             const CultureInfo& defaultValue) {
    // CultureCode would give nullopt for Unknown as well; testing it first gives this ordinary
    // case its own log message.
    if (language == SystemLanguage::Unknown) {
        engine::Debug::Log("The system language of this application is Unknown");
        return defaultValue;
    }
    if (auto code = CultureCode(language)) return CultureInfo(std::string(*code));
    // Reached only by values outside the enumeration, since each row other than Unknown has a
    // culture.
    engine::Debug::Log("The system language of this application cannot be found!");
    return defaultValue;
}

}  // namespace Kelvo::Localization
