/*
 * Turns the JSON sound table into SoundElement rows and looks rows up by name. LoadResource finds
 * and reads the file and hands its text to FromJson, which checks the overall shape first and then
 * each row on its own. A bad row costs only that row, while a text of the wrong shape gives no
 * table. Rows keep their order in the text, which decides what Find returns when a name occurs
 * twice.
 */
#include "data/sound_data.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace {

// The position in this list is the number cast to SoundName, so the order must follow that
// enumeration; kAudioTypes is tied to AudioType in the same way.
constexpr std::string_view kSoundNames[] = {
    "SoundButton",    "Background",      "StartHnS", "ScanHnS",
    "Scan_DetectHnS", "Scan_NothingHnS", "Coin",     "Win",
    "Lose",           "BonusReward",     "Walk"};
constexpr std::string_view kAudioTypes[] = {"Music", "Sound", "UISound"};

// An enumeration written as its name or its number.
template <size_t N>
bool ReadEnum(const nlohmann::json& j, const std::string_view (&names)[N], int& out) {
    // With the three audio types, 0 to 2 pass while -1 and 3 are refused. A refusal leaves `out`
    // as it was.
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        if (v < 0 || v >= (long long)N) return false;
        out = int(v);
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = int(i);
            return true;
        }
    return false;
}

}  // namespace

std::string_view SoundNameText(SoundName name) {
    int i = int(name);
    // A number outside the list gives "?" instead of a read past the array.
    return i >= 0 && i < int(std::size(kSoundNames)) ? kSoundNames[i] : std::string_view("?");
}

const SoundElement* SoundData::Find(SoundName name) const {
    for (const SoundElement& e : soundElements)
        if (e.soundName == name) return &e;
    return nullptr;
}

std::shared_ptr<SoundData> SoundData::FromJson(std::string_view text, std::string_view source) {
    std::string where(source);
    // The false argument turns exceptions off, so a syntax error comes back as a discarded value
    // and is handled with the other shape errors below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("soundElements") ||
        !json["soundElements"].is_array()) {
        engine::Debug::LogError(where + ": /: expected {\"soundElements\": [...]}");
        return nullptr;
    }
    auto table = std::make_shared<SoundData>();
    const auto& rows = json["soundElements"];
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        std::string at = where + ": /soundElements/" + std::to_string(i);
        if (!row.is_object()) {
            engine::Debug::LogError(at + ": expected an object; row skipped");
            continue;
        }
        SoundElement e;
        int value = 0;
        if (!row.contains("soundName") || !ReadEnum(row["soundName"], kSoundNames, value)) {
            engine::Debug::LogError(at + "/soundName: not a sound name; row skipped");
            continue;
        }
        e.soundName = SoundName(value);
        if (!row.contains("audioType") || !ReadEnum(row["audioType"], kAudioTypes, value)) {
            engine::Debug::LogError(at +
                                    "/audioType: expected Music, Sound or UISound; row skipped");
            continue;
        }
        e.audioType = AudioType(value);
        // The remaining fields are optional, and an absent key keeps the SoundElement default. A
        // value of the wrong type clears `ok` but does not stop the checks, so one load logs each
        // bad optional field of the row.
        bool ok = true;
        auto text = [&](const char* key, std::string& out) {
            auto it = row.find(key);
            if (it == row.end()) return;
            if (it->is_string())
                out = it->get<std::string>();
            else
                ok = false,
                engine::Debug::LogError(at + "/" + key + ": expected a text; row skipped");
        };
        auto number = [&](const char* key, float& out) {
            auto it = row.find(key);
            if (it == row.end()) return;
            if (it->is_number())
                out = it->get<float>();
            else
                ok = false,
                engine::Debug::LogError(at + "/" + key + ": expected a number; row skipped");
        };
        auto flag = [&](const char* key, bool& out) {
            auto it = row.find(key);
            if (it == row.end()) return;
            if (it->is_boolean())
                out = it->get<bool>();
            else
                ok = false,
                engine::Debug::LogError(at + "/" + key + ": expected true or false; row skipped");
        };
        text("clip", e.clip);
        number("volume", e.volume);
        flag("loop", e.loop);
        flag("persist", e.persist);
        number("fadeInSeconds", e.fadeInSeconds);
        number("fadeOutSeconds", e.fadeOutSeconds);
        if (ok) table->soundElements.push_back(std::move(e));
    }
    return table;
}

std::shared_ptr<const SoundData> SoundData::LoadResource(const std::string& name) {
    auto file = engine::Resources::Locate(name, {".json"});
    // A name that is not located and a file that gives no text end in the same error.
    auto text = file ? engine::ReadFile(*file) : std::nullopt;
    if (!text) {
        engine::Debug::LogError("Resources: no sound table '" + name + "'");
        return nullptr;
    }
    return FromJson(*text, file->string());
}
