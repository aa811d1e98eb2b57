// The speech bubbles of the story: one at a time (the MC's, the cat's or "find the cat"), its
// text typed out letter by letter. A tap on the bubble layer finishes the typing, or closes an
// ordinary bubble and hands control back to the chapter.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "core/singleton.h"
#include "house/house_types.h"
#include "platform/collider2d.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/ui.h"

class BubbleController : public SingletonMono<BubbleController>,
                         public engine::IPointerClickHandler {
public:
    static constexpr float CHARACTER_SECONDS = 0.05f;  // typing pace, scaled game time

    engine::Ref<engine::GameObject> mcBubble, catBubble, findCatBubble;
    engine::Ref<engine::GameObject> findCatButton;
    engine::Ref<engine::GameObject> arrowBubble;
    // The tap area of the bubble layer; enabled while a bubble is shown.
    engine::Ref<engine::Collider2D> collider;

    std::map<BubbleType, engine::Ref<engine::GameObject>> bubbles;
    BubbleType curentType = BubbleType::None;
    bool fullText = false;
    engine::RoutineHandle typewriter;
    engine::Ref<engine::Text> currentText;
    std::string currentContent;
    std::function<void()> showFinishAction;

    void Awake() override;

    // Shows the bubble of `type` and types `content` into its "Content" text; `finishShow` runs
    // when the player closes it (ordinary bubbles only).
    void ShowBubble(BubbleType type, std::string content, std::function<void()> finishShow);
    void HideBubble();
    // A tap on the bubble layer.
    void OnTap();
    void OnPointerClick(const engine::PointerEventData&) override { OnTap(); }

private:
    // A bubble picture is mirrored when its tail, as drawn, points to the other half of the
    // screen than where the speaker stands; its text and the arrow move across with it.
    void PointTailAtSpeaker(engine::GameObject* bubble, BubbleType type);
    engine::Routine TypeText(engine::Ref<engine::Text> widget, std::string content);
    void ShowCompleteMarker();
    void StopTypewriter();
};
