// The platform log: plain lines with a level. Tests can capture what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Replaces the sink (stderr by default); an empty function restores it. Returns the old sink.
using Sink = std::function<void(LogLevel, std::string_view)>;
Sink SetSink(Sink sink);
// Lowest level written by the default sink; the headless host keeps info lines quiet.
void SetMinimumLevel(LogLevel level);
}  // namespace Debug

}  // namespace engine
