// What the app knows about itself and its device: version, package identifier, language.
#pragma once

#include <string>

namespace engine::Application {

// The version string from settings ("1.7.1").
std::string version();
// The store package identifier from settings.
std::string identifier();
// The device's language as an English name ("English", "French", "Japanese", ...), from the
// "deviceLanguage" setting or else the LANG environment, "English" when unknown.
std::string systemLanguage();
// Whether the app is shutting down (set by the host before the world is torn down).
bool isQuitting();
void SetQuitting(bool quitting);

}  // namespace engine::Application
