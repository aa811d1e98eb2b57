// What the page (and the browser tests) may ask the running game: the scene, the story level
// and where a named object would be touched. Read-only: nothing here acts on the game.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/headless_host.h"
#include "core/game_manager.h"
#include "platform/screen.h"
#include "platform/world.h"

namespace {

std::string& Answer() {
    static std::string answer;
    return answer;
}

GameManager* FindManager() {
    GameManager* found = nullptr;
    engine::World::Current().ForEachRoot([&](engine::GameObject* root) {
        if (found || !root->activeInHierarchy()) return;
        for (GameManager* m : root->GetComponentsInChildren<GameManager>(false))
            if (m->isActiveAndEnabled()) {
                found = m;
                return;
            }
    });
    return found;
}

}  // namespace

extern "C" {

// {"scene": name or "", "currentLevel": the story counter or -1 before the game manager wakes,
//  "ad": whether an ad covers the screen}
EMSCRIPTEN_KEEPALIVE const char* wh_progress() {
    nlohmann::json out = {{"scene", ""}, {"currentLevel", -1}, {"ad", false}};
    if (engine::World::HasCurrent()) {
        engine::World::Current().ForEachRoot([&](engine::GameObject* root) {
            if (root->name == "Test Ad" && root->activeInHierarchy() && !root->IsPendingDestroy())
                out["ad"] = true;
        });
        if (engine::Scene* scene = engine::World::Current().activeScene()) out["scene"] = scene->name();
        if (GameManager* gm = FindManager()) out["currentLevel"] = gm->dataCreatePlayer.currentLevel;
    }
    Answer() = out.dump();
    return Answer().c_str();
}

// Where a finger would touch the first active object of that name, in the canvas's CSS pixels
// from its top-left corner: {"x":..,"y":..}, or {} when there is no such object on screen.
EMSCRIPTEN_KEEPALIVE const char* wh_touch_point(const char* name, int cssWidth, int cssHeight) {
    nlohmann::json out = nlohmann::json::object();
    if (engine::World::HasCurrent() && name) {
        engine::GameObject* found = nullptr;
        engine::World::Current().ForEachRoot([&](engine::GameObject* root) {
            if (found) return;
            std::vector<engine::GameObject*> stack{root};
            while (!stack.empty() && !found) {
                engine::GameObject* o = stack.back();
                stack.pop_back();
                if (o->IsPendingDestroy() || !o->activeInHierarchy()) continue;
                if (o->name == name) found = o;
                for (auto& child : o->children()) stack.push_back(child.get());
            }
        });
        if (auto p = app::HeadlessHost::ScreenPointOf(found)) {
            float w = float(engine::Screen::width()), h = float(engine::Screen::height());
            if (w > 0 && h > 0 && p->x >= 0 && p->y >= 0 && p->x <= w && p->y <= h)
                out = {{"x", p->x * float(cssWidth) / w}, {"y", (h - p->y) * float(cssHeight) / h}};
        }
    }
    Answer() = out.dump();
    return Answer().c_str();
}
}
