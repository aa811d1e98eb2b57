/*
 * Checks an address against a length limit, a character filter and a list of schemes, records it
 * if it passes, and hands it to SDL only when real opening is switched on. The switch and the
 * record are process-wide, so both keep their state until SetOpensForReal or ClearOpened changes
 * it.
 */
#include "platform/url.h"

#include <SDL.h>

#include <cctype>

#include "platform/log.h"

namespace engine::Url {

namespace {
bool gReal = false;
std::vector<std::string>& Log() {
    static std::vector<std::string> opened;
    return opened;
}
}  // namespace

bool IsAllowed(std::string_view url) {
    static constexpr std::string_view kSchemes[] = {"http://", "https://", "mailto:", "market://",
                                                    "itms-apps://"};
    if (url.size() > 2048) return false;
    for (char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    for (auto scheme : kSchemes) {
        if (url.size() <= scheme.size()) continue;
        bool match = true;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) match = false;
        if (match) return true;
    }
    return false;
}

bool Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Debug::LogError("open url: refused an address that is not a web, mail or store address");
        return false;
    }
    // Recorded before the attempt, so an address SDL fails to open is listed too.
    Log().emplace_back(url);
    if (!gReal) return true;
    std::string s(url);
    if (SDL_OpenURL(s.c_str()) != 0) {
        Debug::LogError(std::string("open url: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SetOpensForReal(bool real) {
    gReal = real;
}
const std::vector<std::string>& Opened() {
    return Log();
}
void ClearOpened() {
    Log().clear();
}

}  // namespace engine::Url
