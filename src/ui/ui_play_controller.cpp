#include "ui/ui_play_controller.h"

#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(UIPlayController, f) {
    f.Field("uiFrame", &UIPlayController::uiFrame);
}

void UIPlayController::Start() {
    if (!uiFrame) uiFrame = engine::UIFrame::ForActiveScene();
    // Each panel is shown on its own: a missing one is logged by the frame and the other still
    // comes up.
    uiFrame->ShowPanel(HUD_PANEL);
    uiFrame->ShowPanel(SETTINGS_BUTTON);
}
