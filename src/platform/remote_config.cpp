/*
 * Serves configuration values by key from two layers, activated remote values over defaults, and
 * refreshes the remote layer by HTTP. FetchAsync sends a request and records it in pending_;
 * Handle or OnPhase, whichever comes first, clears that record and reports the outcome, so one
 * request reports once. A good answer waits in fetched_, invisible to GetValue, until
 * ActivateAsync moves it into active_ and saves it to disk. EnsureLoaded brings back the saved
 * values once, before active_ is first read or replaced.
 */
#include "platform/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/storage.h"

namespace engine::RemoteConfig {

namespace {

constexpr const char* kFileName = "remote_config.json";
// Used when a 429 answer has no Retry-After that reads as a finite, non-negative number.
constexpr double kDefaultThrottleSeconds = 60;

std::filesystem::path StoreFile() { return Storage::DataDirectory() / kFileName; }

double TimeLimitSeconds() {
    return Settings::GetNumber("remoteConfigTimeoutSeconds", 5, 0.1, 600);
}

// Cache age and throttling are measured on this clock, while the request deadline uses real time
// since startup, so the two must not be compared with each other.
DateTime UtcNow() { return World::Current().clock().UtcNow(); }

// A fetched document: one JSON object; scalar values become text, null ones are left out.
std::optional<std::map<std::string, std::string>> ParseDocument(const std::string& body) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into nullopt.
    nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_null()) continue;
        // Strings are taken bare because dump() would add quotes and escapes; other values become
        // their JSON text, so 3 is kept as "3" and true as "true".
        values[it.key()] = v.is_string() ? v.get<std::string>() : v.dump();
    }
    return values;
}

}  // namespace

std::optional<long long> ConfigValue::LongValue() const {
    std::string_view s = StringValue;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so "+5" has its sign dropped here to read as 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "12.5" stops at the point and gives nullopt, as do empty
    // text and a number too large for long long.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

RemoteConfigService& RemoteConfigService::Current() {
    return World::Current().GetSubsystem<RemoteConfigService>();
}

void RemoteConfigService::EnsureLoaded() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is tried once and not on every GetValue.
    loaded_ = true;
    std::error_code ec;
    std::filesystem::path file = StoreFile();
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") ||
        !doc["values"].is_object()) {
        Debug::LogWarning(std::string("Remote config: ") + kFileName +
                          " is unreadable; starting from the defaults");
        return;
    }
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it)
        if (it.value().is_string()) active_[it.key()] = it.value().get<std::string>();
}

bool RemoteConfigService::SaveActive() const {
    nlohmann::json doc;
    doc["values"] = nlohmann::json::object();
    for (auto& [k, v] : active_) doc["values"][k] = v;
    std::filesystem::path file = StoreFile();
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The enclosing block closes the stream before the rename below, which on Windows could
        // fail on a file still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2);
        if (!out.good()) {
            Debug::LogWarning(std::string("Remote config: could not write ") + kFileName);
            return false;
        }
    }
    // A rename replaces the old file whole, so a crash leaves the old values or the new ones.
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Debug::LogWarning(std::string("Remote config: could not write ") + kFileName);
        return false;
    }
    return true;
}

void RemoteConfigService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::error_code ec;
    std::filesystem::path dir = Storage::DataDirectory();
    DependencyStatus status = std::filesystem::is_directory(dir, ec) ? DependencyStatus::Available
                                                                     : DependencyStatus::UnavailableOther;
    World::Current().PostToMainThread([done = std::move(done), status] {
        if (done) done(status);
    });
}

void RemoteConfigService::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                           std::function<void()> done) {
    defaults_ = std::move(defaults);
    World::Current().PostToMainThread([done = std::move(done)] {
        if (done) done();
    });
}

// Sets status and reason together. A later success leaves the reason as it was, so it means
// something only while the status is Failure.
void RemoteConfigService::Fail(FetchFailureReason reason) {
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
}

void RemoteConfigService::FetchAsync(double cacheExpirationSeconds,
                                     std::function<void(TaskStatus)> done) {
    World& world = World::Current();
    // Posts the outcome instead of calling back directly, so `done` never runs inside FetchAsync,
    // even when the outcome is known at once.
    auto later = [&world](std::function<void(TaskStatus)> d, TaskStatus s) {
        world.PostToMainThread([d = std::move(d), s] {
            if (d) d(s);
        });
    };
    if (pending_) {
        // One request at a time; this one ends at once and finds the other still running.
        later(std::move(done), TaskStatus::Completed);
        return;
    }
    DateTime now = UtcNow();
    // The comparison is strict: an answer 30 seconds old satisfies an expiration of 60, but not
    // one of 30.
    if (lastSuccessUtc_ && fetched_ && now.SecondsSince(*lastSuccessUtc_) < cacheExpirationSeconds) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        later(std::move(done), TaskStatus::Completed);
        return;
    }
    if (info_.throttledEndTime > now) {
        Fail(FetchFailureReason::Throttled);
        later(std::move(done), TaskStatus::Faulted);
        return;
    }
    std::string url = Settings::GetString("remoteConfigUrl");
    if (url.empty()) {
        Fail(FetchFailureReason::Invalid);
        later(std::move(done), TaskStatus::Faulted);
        return;
    }
    // The server answers per app version and rolls keys out to a share of installs, so it is
    // told both: the version and the analytics store's random install id (nothing of the device).
    url += url.find('?') == std::string::npos ? '?' : '&';
    url += "app_version=" + Settings::GetString("appVersion");
    std::string install = Analytics::Service().InstallId();
    if (!install.empty()) url += "&install=" + install;
    uint64_t id = nextFetchId_++;
    // Recorded before the request goes out, so Handle finds its id however soon the answer
    // arrives. Started at 20 seconds of real time with a limit of 5, it expires at 25.
    pending_ = Pending{id, world.time().realtimeSinceStartup + TimeLimitSeconds(), std::move(done)};
    info_.lastFetchStatus = LastFetchStatus::Pending;
    Http::Get(std::move(url), [this, id](const HttpResponse& r) { Handle(id, r); });
}

void RemoteConfigService::Handle(uint64_t id, const HttpResponse& r) {
    // An answer after the time limit belongs to a fetch that has already failed.
    if (!pending_ || pending_->id != id) return;
    // The callback is moved out and pending_ cleared before it runs, so it may start another fetch
    // without finding this one still in progress.
    std::function<void(TaskStatus)> done = std::move(pending_->done);
    pending_.reset();
    TaskStatus status = TaskStatus::Faulted;
    if (r.responseCode == 429) {
        double seconds = kDefaultThrottleSeconds;
        if (auto after = r.GetResponseHeader("Retry-After")) {
            char* end = nullptr;
            double v = std::strtod(after->c_str(), &end);
            // "120" throttles for 120 seconds; a date such as "Wed, ..." yields no number, leaving
            // `end` at the start and the default in force.
            if (end != after->c_str() && std::isfinite(v) && v >= 0) seconds = v;
        }
        info_.throttledEndTime = UtcNow().AddSeconds(seconds);
        Fail(FetchFailureReason::Throttled);
    } else if (r.isNetworkError || r.isHttpError) {
        Fail(FetchFailureReason::Error);
    } else if (auto values = ParseDocument(r.body)) {
        // Replaces any earlier answer not yet activated; the two are not merged.
        fetched_ = std::move(*values);
        lastSuccessUtc_ = UtcNow();
        info_.fetchTime = *lastSuccessUtc_;
        info_.lastFetchStatus = LastFetchStatus::Success;
        status = TaskStatus::Completed;
    } else {
        Debug::LogWarning("Remote config: the answer is not a JSON object of values");
        Fail(FetchFailureReason::Error);
    }
    if (done) done(status);
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    // The saved values must be in place first: they are what the new ones are compared with, and
    // loading them later would write old entries over the activated set.
    EnsureLoaded();
    bool changed = false;
    if (fetched_) {
        changed = *fetched_ != active_;
        // The set is replaced whole, so a key absent from the new answer stops being remote and
        // falls back to its default.
        active_ = std::move(*fetched_);
        fetched_.reset();
        if (changed) SaveActive();
    }
    World::Current().PostToMainThread([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

// A remote value wins even when it is an empty text; a key in neither map gives an empty text with
// source Static.
ConfigValue RemoteConfigService::GetValue(std::string_view key) {
    EnsureLoaded();
    std::string k(key);
    if (auto it = active_.find(k); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(k); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

// Enforces the time limit, checked in the Input phase only. Clearing pending_ here makes Handle
// ignore an answer that arrives afterwards.
void RemoteConfigService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input || !pending_) return;
    if (World::Current().time().realtimeSinceStartup < pending_->deadline) return;
    std::function<void(TaskStatus)> done = std::move(pending_->done);
    pending_.reset();
    Debug::LogWarning("Remote config: no answer within the time limit");
    Fail(FetchFailureReason::Error);
    if (done) done(TaskStatus::Faulted);
}

// Drops the request without calling its callback; an answer arriving later finds nothing pending
// and is ignored.
void RemoteConfigService::OnShutdown() { pending_.reset(); }

}  // namespace engine::RemoteConfig
