// The browser program: reads what the page's address asks for, then runs the game (or the
// autoplay bot) on the page's canvas. The player's data lives in /data, which the page keeps
// in the browser's IndexedDB.
#include <emscripten.h>

#include <string>

#include "app/options.h"
#include "app/page_query.h"
#include "app/web/web_host.h"
#include "platform/log.h"

// The page hands its address's query ("?autoplay=story:3") as the one argument.
int main(int argc, char** argv) {
    app::Options options;
    options.dataDir = "/data";
    std::string query = argc > 1 ? argv[1] : "";
    std::string error;
    if (!app::ApplyPageQuery(query, options, error)) engine::Debug::LogWarning("page: " + error);

    // Kept for the page's whole life: the browser calls into it after main returns.
    static app::WebHost* host = new app::WebHost(options);
    if (!host->ok()) {
        EM_ASM({ if (Module.onGameFailed) Module.onGameFailed("This browser cannot draw the game."); });
        return 1;
    }
    if (options.autoplay)
        host->RunAutoplay();
    else
        host->RunGame();
    return 0;
}
