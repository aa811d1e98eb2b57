// Opens the play scene's interface: on its first frame it asks the screen framework's frame to
// show the HUD panel, and the small settings button beside it.
#pragma once

#include <string_view>

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/screen_framework.h"

class UIPlayController : public engine::Component {
public:
    static constexpr std::string_view HUD_PANEL = "Prefabs/Screens/HUDPanel";
    static constexpr std::string_view SETTINGS_BUTTON = "Prefabs/Screens/SettingsButton";

    // The frame that shows the panels; the scene's own frame (made when it has none) if unset.
    engine::Ref<engine::UIFrame> uiFrame;

    void Start() override;
};
