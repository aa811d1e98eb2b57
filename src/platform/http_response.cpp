// What the two HTTP transports share: header helpers, the response's header lookup, Get.
#include <algorithm>
#include <cctype>

#include "platform/http.h"
#include "platform/http_text.h"
#include "platform/log.h"

namespace engine {

namespace http_text {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace http_text

std::optional<std::string> HttpResponse::GetResponseHeader(std::string_view name) const {
    std::optional<std::string> out;
    for (auto& [key, value] : headers) {
        if (!http_text::SameName(key, name)) continue;
        if (out)
            *out += ", " + value;
        else
            out = value;
    }
    return out;
}

// Both transports start a request the same way; only Send differs.
void Http::Get(std::string url, Callback callback) {
    if (!World::HasCurrent()) {
        Debug::LogError("Http::Get: no world is running");
        return;
    }
    World& world = World::Current();
    world.GetSubsystem<Http>().Send(world, std::move(url), std::move(callback));
}

}  // namespace engine
