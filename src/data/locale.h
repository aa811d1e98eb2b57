// Languages and cultures: the platform's language enumeration, the culture each language reads
// its texts in, and the twelve languages the game offers in its menus.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform's language enumeration. The stored form (preference "LanguageSetting") is the
// enumerator's name, "Vietnamese" for example.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

// "Vietnamese" for SystemLanguage::Vietnamese; "" for a value outside the enumeration.
std::string_view SystemLanguageName(SystemLanguage language);
// The language whose enumerator name is `name` (exact spelling), or nullopt.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

// A menu entry of the language list: its table code, its own name and its platform language.
struct Language {
    std::string prefix;
    std::string name;
    SystemLanguage systemLanguage = SystemLanguage::English;
};

// The twelve languages of the game's menus, in menu order (GameManager.systemLanguages).
const std::vector<Language>& GameLanguages();

namespace Kelvo::Localization {

// A culture, named by its code ("en", "zh-CN"). An empty name stands for no culture.
class CultureInfo {
public:
    CultureInfo() = default;
    explicit CultureInfo(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool IsNone() const { return name_.empty(); }
    bool operator==(const CultureInfo& other) const = default;

private:
    std::string name_;
};

class Locale {
public:
    static constexpr std::string_view DEFAULT_CULTURE = "en";

    // The culture of a platform language; `defaultValue` (logged) for Unknown and for languages
    // outside the table.
    static CultureInfo GetCultureInfoByLanguage(SystemLanguage language);
    static CultureInfo GetCultureInfoByLanguage(SystemLanguage language,
                                                const CultureInfo& defaultValue);
    // The culture code of a language in the table, or nullopt.
    static std::optional<std::string_view> CultureCode(SystemLanguage language);
};

}  // namespace Kelvo::Localization

using Locale = Kelvo::Localization::Locale;
