/*
 * Reads JSON text tables from the game's resources and answers lookups from them, falling back to
 * an empty text and a warning. A lookup goes from Localization to its provider, which on the first
 * request for a category builds the path from the current culture, parses the file and keeps the
 * outcome, even a failed one. Kept tables carry no culture of their own, so changing the culture
 * and dropping them belong together. Change handlers run last, once the new culture is in place
 * and the lock is released.
 */
#include "data/localization.h"

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace Kelvo::Localization {

// ---- LanguageData ----

void LanguageData::RebuildData() {
    // Starting from empty drops keys that have left the lists. When a key appears twice in `keys`,
    // the later value wins.
    data.clear();
    size_t n = std::min(keys.size(), values.size());
    for (size_t i = 0; i < n; ++i) data[keys[i]] = values[i];
}

std::shared_ptr<LanguageData> LanguageData::FromJson(std::string_view text, std::string* error,
                                                     std::vector<std::string>* warnings) {
    // With exceptions turned off, a syntax error or an empty text gives a discarded value instead
    // of throwing. The ordered type keeps the entries in file order, and so the two lists as well.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "not valid JSON";
        return nullptr;
    }
    if (!json.is_object()) {
        if (error) *error = "expected one JSON object of key -> text";
        return nullptr;
    }
    auto table = std::make_shared<LanguageData>();
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (!it.value().is_string()) {
            if (warnings) warnings->push_back("/" + it.key() + ": expected a text");
            continue;
        }
        table->keys.push_back(it.key());
        table->values.push_back(it.value().get<std::string>());
    }
    table->RebuildData();
    return table;
}

// ---- LocalizeProvider ----

std::string LocalizeProvider::TablePath(const CultureInfo& culture, std::string_view category) {
    std::string code;
    // Only ASCII capitals are lowered: "zh-CN" with category "localize" gives
    // "Localization/zhcn/localize".
    for (char c : culture.Name()) {
        if (c == '-') continue;
        code += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return "Localization/" + code + "/" + std::string(category);
}

CultureInfo LocalizeProvider::CultureWithTable(const CultureInfo& wanted,
                                               std::string_view category) {
    // This only checks that a file exists and does not parse it, so a broken table still counts as
    // present.
    if (engine::Resources::Locate(TablePath(wanted, category), {".txt", ".csv", ".json", ".xml"}))
        return wanted;
    CultureInfo english{std::string(Locale::DEFAULT_CULTURE)};
    engine::Debug::Log("language: no texts in " + wanted.Name() + "; " + english.Name() +
                       " is shown");
    return english;
}

// Every nullptr return sets `cause`. The table is handed back without being stored; Get does the
// storing. It reads cultureInfo(), which takes the localization's non-recursive lock, so it must
// not be called with that lock held.
std::shared_ptr<const LanguageData> LocalizeProvider::LoadTable(std::string_view category,
                                                                std::string& cause) {
    if (category.empty()) {
        cause = "category is empty";
        return nullptr;
    }
    if (IsContain(category)) {
        cause = "category is exist: " + std::string(category);
        return nullptr;
    }
    std::string path = TablePath(localization->cultureInfo(), category);
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        cause = "no table at " + path;
        return nullptr;
    }
    std::string error;
    std::vector<std::string> warnings;
    auto table = LanguageData::FromJson(*text, &error, &warnings);
    // Messages name the file that was found, extension included, or the resource path if none is
    // located.
    auto file = engine::Resources::Locate(path, {".txt", ".csv", ".json", ".xml"});
    std::string where = file ? file->string() : path;
    for (const std::string& w : warnings) engine::Debug::LogWarning(where + ": " + w + ", skipped");
    if (!table) {
        engine::Debug::LogError(where + ": " + error + "; its texts show as missing");
        cause = "broken table at " + path;
        return nullptr;
    }
    return table;
}

// The result is not added to `data`, so a second call reads the file again unless Get has stored
// the category meanwhile.
std::shared_ptr<const LanguageData> LocalizeProvider::Load(std::string_view category) {
    std::string cause;
    auto table = LoadTable(category, cause);
    if (!cause.empty() && !table) engine::Debug::LogWarning(cause);
    return table;
}

std::string LocalizeProvider::Get(std::string_view category, std::string_view key) {
    std::string cause;
    auto it = data.find(category);
    if (it == data.end()) {
        auto table = LoadTable(category, cause);
        // A missing table is remembered too (an empty category never is: there is nothing to
        // remember it under).
        if (!category.empty()) it = data.emplace(std::string(category), table).first;
    }
    if (it != data.end()) {
        if (!it->second) {
            // An empty cause means the failure was remembered from an earlier call; on the first
            // one LoadTable has already explained it.
            if (cause.empty())
                cause = "no table at " + TablePath(localization->cultureInfo(), category);
        } else if (auto found = it->second->data.find(std::string(key));
                   found != it->second->data.end()) {
            return found->second;
        } else {
            cause = "no text for this key";
        }
    }
    engine::Debug::LogWarning("Key is not exist: " + std::string(category) + "-" +
                              std::string(key) + " " + cause);
    return "";
}

// Also true for a category remembered as failed, whose entry holds a null table.
bool LocalizeProvider::IsContain(std::string_view category) const {
    return data.find(category) != data.end();
}

void LocalizeProvider::ClearData() {
    data.clear();
}

// ---- Localization ----

Localization::Localization(CultureInfo culture)
    : cultureInfo_(culture.IsNone() ? CultureInfo(std::string(Locale::DEFAULT_CULTURE))
                                    : std::move(culture)) {}

namespace {
std::mutex gCreateLock;
std::atomic<Localization*> gInstance{nullptr};
}  // namespace

Localization& Localization::Current() {
    Localization* instance = gInstance.load(std::memory_order_acquire);
    if (!instance) {
        std::lock_guard lock(gCreateLock);
        // Another thread may have created the instance while this one waited. The mutex already
        // orders this load, so relaxed is enough; the acquire load above pairs with the release
        // store below for callers that skip the lock.
        instance = gInstance.load(std::memory_order_relaxed);
        if (!instance) {
            instance = new Localization();  // lives for the whole process
            gInstance.store(instance, std::memory_order_release);
            // Each new world is a fresh run of the app: back to the default language.
            engine::World::AddNewRunHook([instance] {
                // The reset runs no change handlers and leaves them registered.
                std::lock_guard l(instance->lock_);
                instance->cultureInfo_ = CultureInfo(std::string(Locale::DEFAULT_CULTURE));
                instance->localizeProvider.ClearData();
            });
        }
    }
    return *instance;
}

CultureInfo Localization::cultureInfo() const {
    std::lock_guard lock(lock_);
    return cultureInfo_;
}

void Localization::SetLocalCultureInfo(const CultureInfo& culture) {
    std::vector<ChangedHandler> handlers;
    {
        // The lock ends with this block because handlers may call cultureInfo() or add and remove
        // handlers, which would deadlock on a held mutex.
        std::lock_guard lock(lock_);
        if (culture.IsNone() || culture == cultureInfo_) return;
        localizeProvider.ClearData();
        cultureInfo_ = culture;
        for (auto& [id, handler] : changed_) handlers.push_back(handler);
    }
    engine::Debug::Log("language: " + culture.Name());
    // A snapshot: a handler may add or remove handlers.
    for (auto& handler : handlers)
        if (handler) handler();
}

int Localization::AddCultureInfoChanged(ChangedHandler handler) {
    std::lock_guard lock(lock_);
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // handler.
    int id = nextHandlerId_++;
    changed_.emplace_back(id, std::move(handler));
    return id;
}

void Localization::RemoveCultureInfoChanged(int id) {
    std::lock_guard lock(lock_);
    // An unknown id removes nothing.
    std::erase_if(changed_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Kelvo::Localization
