/*
 * Answers questions about the app from the settings, with the LANG environment variable as a
 * fallback for the language, and holds the quitting flag that the host sets.
 */
#include "platform/application.h"

#include <cstdlib>
#include <string_view>

#include "platform/settings.h"

namespace engine::Application {

namespace {
bool gQuitting = false;

std::string LanguageFromLocale(std::string_view locale) {
    struct Entry { std::string_view prefix, name; };
    static constexpr Entry kTable[] = {
        {"zh_TW", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"}, {"zh", "ChineseSimplified"},
        {"en", "English"}, {"fr", "French"}, {"ja", "Japanese"}, {"ko", "Korean"}, {"ru", "Russian"},
        {"pt", "Portuguese"}, {"id", "Indonesian"}, {"es", "Spanish"}, {"vi", "Vietnamese"},
        {"th", "Thai"}, {"de", "German"}, {"it", "Italian"},
    };
    // The first matching prefix wins, so the regional Chinese entries must precede "zh":
    // "zh_TW.UTF-8" gives ChineseTraditional, "zh_CN" ChineseSimplified.
    for (const Entry& e : kTable)
        if (locale.substr(0, e.prefix.size()) == e.prefix) return std::string(e.name);
    return "English";
}
}  // namespace

namespace {
// "1.7.1": numbers joined by dots. The test segments are made from its digits.
bool IsVersion(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Reading `i + 1` stays in range because a final dot was rejected above; "1..7" fails
        // here.
        if (c == '.' ? text[i + 1] == '.' : (c < '0' || c > '9')) return false;
    }
    return text.size() <= 16;
}
}  // namespace

std::string version() {
    return Settings::FindChecked("appVersion", IsVersion, "a version such as 1.7.1").value_or("");
}
std::string identifier() { return Settings::GetString("packageIdentifier"); }

std::string systemLanguage() {
    // The setting is returned as written, without the locale table, so it must already hold an
    // English name.
    if (auto s = Settings::Find("deviceLanguage")) return *s;
    const char* lang = std::getenv("LANG");
    return LanguageFromLocale(lang ? lang : "");
}

bool isQuitting() { return gQuitting; }
void SetQuitting(bool quitting) { gQuitting = quitting; }

}  // namespace engine::Application
