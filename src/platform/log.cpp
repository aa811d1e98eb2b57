/*
 * Passes each message either to an installed sink, which gets every level, or to stderr, where
 * gMinimum filters it. One mutex guards both settings and the output.
 */
#include "platform/log.h"

#include <cstdio>
#include <mutex>

namespace engine::Debug {

namespace {
std::mutex gMutex;
Sink gSink;
LogLevel gMinimum = LogLevel::Info;
}  // namespace

void Write(LogLevel level, std::string_view message) {
    // The lock is still held while the sink runs, so a sink must not log or call SetSink itself.
    std::lock_guard lock(gMutex);
    if (gSink) {
        gSink(level, message);
        return;
    }
    if (level < gMinimum) return;
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", tag, int(message.size()), message.data());
}

void Log(std::string_view message) { Write(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void LogError(std::string_view message) { Write(LogLevel::Error, message); }

Sink SetSink(Sink sink) {
    std::lock_guard lock(gMutex);
    Sink old = std::move(gSink);
    gSink = std::move(sink);
    return old;
}

void SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(gMutex);
    gMinimum = level;
}

}  // namespace engine::Debug
