// Localized texts: every text the player reads is looked up by a category and a key in the
// tables of the current culture. Tables live at "Localization/<code>/<category>" (JSON, one
// object of key -> text; the code in lower case without "-", so "zh-TW" reads "zhtw") and are
// loaded on first use. All game texts use the category "localize".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/locale.h"

namespace Kelvo::Localization {

// The texts of one category in one language. Stored as two parallel lists; `data` is the
// lookup map rebuilt from them pair by pair, up to the shorter list.
class LanguageData {
public:
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::unordered_map<std::string, std::string> data;

    void RebuildData();
    // A table from its JSON text; nullptr with `error` set when the text is not a JSON object.
    // Entries whose value is not a string are skipped and named in `warnings`.
    static std::shared_ptr<LanguageData> FromJson(std::string_view text, std::string* error,
                                                  std::vector<std::string>* warnings = nullptr);
};

class Localization;

// The loaded tables of the current culture, by category. A category whose table was not found
// is kept as an empty entry so it is not looked for again until the language changes.
class LocalizeProvider {
public:
    explicit LocalizeProvider(Localization* owner) : localization(owner) {}

    // The text under `key`; "" (logged) when the key or the table is missing.
    std::string Get(std::string_view category, std::string_view key);
    // Loads the category's table for the current culture; nullptr (logged) when it is empty,
    // already loaded, missing or broken.
    std::shared_ptr<const LanguageData> Load(std::string_view category);
    bool IsContain(std::string_view category) const;
    void ClearData();

    // "Localization/" + culture code in lower case without "-" + "/" + category.
    static std::string TablePath(const CultureInfo& culture, std::string_view category);
    // `wanted` when the game has its table of `category`; else English (logged), so a device
    // language the game does not speak shows English texts rather than missing-text markers.
    static CultureInfo CultureWithTable(const CultureInfo& wanted, std::string_view category);

    Localization* localization;
    std::map<std::string, std::shared_ptr<const LanguageData>, std::less<>> data;

private:
    std::shared_ptr<const LanguageData> LoadTable(std::string_view category, std::string& cause);
};

class Localization {
public:
    // A localization in `culture`, or in "en" when none is given.
    explicit Localization(CultureInfo culture = {});
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // The app's instance, made on first use. A new World (a fresh run) resets it to "en".
    static Localization& Current();

    std::string Get(std::string_view category, std::string_view key) {
        return localizeProvider.Get(category, key);
    }

    CultureInfo cultureInfo() const;
    // Changes the language: tables are dropped, the change is logged ("language: " + code) and
    // announced. A none culture or the current one changes nothing.
    void SetLocalCultureInfo(const CultureInfo& culture);

    // cultureInfoChanged: handlers run after a change, in the order they were added.
    using ChangedHandler = std::function<void()>;
    int AddCultureInfoChanged(ChangedHandler handler);
    void RemoveCultureInfoChanged(int id);

    LocalizeProvider localizeProvider{this};

private:
    CultureInfo cultureInfo_;
    mutable std::mutex lock_;
    std::vector<std::pair<int, ChangedHandler>> changed_;
    int nextHandlerId_ = 1;
};

}  // namespace Kelvo::Localization

using Localization = Kelvo::Localization::Localization;
