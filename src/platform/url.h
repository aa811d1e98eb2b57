// Opening a web address in the device's browser or store app. Headless runs record the address
// instead of opening it, so tests can check it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::Url {

// Opens `url` (http, https, mailto, market and itms-apps addresses only; anything else is
// refused and logged, since the address is handed to the system's opener). False when refused
// or when the system could not open it.
bool Open(std::string_view url);
// Whether Open really opens (the desktop host turns this on) or only records.
void SetOpensForReal(bool real);
// Addresses given to Open since the last Clear (recorded in both modes).
const std::vector<std::string>& Opened();
void ClearOpened();
// The check Open applies.
bool IsAllowed(std::string_view url);

}  // namespace engine::Url
