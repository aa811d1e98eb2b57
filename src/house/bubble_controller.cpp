/*
 * Runs the story's speech bubbles through a small state machine held in curentType, fullText and
 * the typewriter handle. ShowBubble stops earlier typing, reveals one bubble, aims it at its
 * speaker and starts the TypeText coroutine, which ends by setting fullText and showing a marker.
 * OnTap reads the same state: the first tap completes the text, the next one closes an ordinary
 * bubble and runs its finish callback. HideBubble returns the state to None, after which taps do
 * nothing until another bubble is shown.
 */
#include "house/bubble_controller.h"

#include <cmath>

#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/routine.h"
#include "platform/screen.h"
#include "platform/text.h"

WH_REGISTER_COMPONENT(BubbleController, f) {
    f.Field("mcBubble", &BubbleController::mcBubble);
    f.Field("catBubble", &BubbleController::catBubble);
    f.Field("findCatBubble", &BubbleController::findCatBubble);
    f.Field("findCatButton", &BubbleController::findCatButton);
    f.Field("arrowBubble", &BubbleController::arrowBubble);
    f.Field("collider", &BubbleController::collider);
}

namespace {
// Unassigned references are skipped, so callers can pass any field without checking it first.
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

template <class T, class Pred>
T* FindActive(Pred&& accept) {
    T* found = nullptr;
    engine::World::Current().ForEachRoot([&](engine::GameObject* root) {
        // Returning from the lambda ends the visit of one root only, so this test skips the
        // remaining roots once a match is found.
        if (found || !root->activeInHierarchy()) return;
        for (T* c : root->GetComponentsInChildren<T>(false))
            if (c->isActiveAndEnabled() && accept(*c)) {
                found = c;
                return;
            }
    });
    return found;
}

// Who says the line: the MC for his own and the "find the cat" bubble, the story cat for the
// cat's.
engine::GameObject* SpeakerOf(BubbleType type) {
    if (type == BubbleType::CatBubble) {
        // Other cats share this component, so the id picks out the story cat; a null result leaves
        // the bubble as it was last oriented.
        auto* cat = FindActive<MCCatController>([](const MCCatController& c) { return c.catID == 0; });
        return cat ? cat->gameObject() : nullptr;
    }
    auto* mc = FindActive<MCController>([](const MCController&) { return true; });
    return mc ? mc->gameObject() : nullptr;
}
}  // namespace

void BubbleController::Awake() {
    SingletonMono<BubbleController>::Awake();
    // Built here rather than at Start: a chapter may show its first bubble in the frame the
    // scene wakes up.
    bubbles = {{BubbleType::MCBubble, mcBubble},
               {BubbleType::CatBubble, catBubble},
               {BubbleType::FindCatBubble, findCatBubble}};
}

void BubbleController::ShowBubble(BubbleType type, std::string content,
                                  std::function<void()> finishShow) {
    // A second bubble while one is still typing: the old typewriter would keep writing into a
    // hidden widget and pop its arrow up later, so it stops here.
    StopTypewriter();
    if (collider) collider->SetEnabled(true);
    curentType = type;
    showFinishAction = std::move(finishShow);
    SetShown(findCatButton, false);
    SetShown(arrowBubble, false);

    engine::GameObject* shown = nullptr;
    for (auto& [kind, bubble] : bubbles) {
        // Each pass also hides the bubbles of the other kinds, so switching kinds needs no
        // HideBubble first.
        SetShown(bubble, kind == type);
        if (kind == type) shown = bubble.Get();
    }
    if (shown) PointTailAtSpeaker(shown, type);
    engine::Transform* content_t = shown ? shown->transform()->Find("Content") : nullptr;
    engine::Text* widget = content_t ? content_t->GetComponent<engine::Text>() : nullptr;
    // Typing still starts without a widget: TypeText skips the writes but keeps its pace and shows
    // the marker, so the bubble can still be completed and closed.
    if (!widget) {
        engine::Debug::LogWarning("BubbleController: no \"Content\" text in the bubble of kind " +
                                  std::to_string(int(type)));
    } else {
        widget->SetText("");
    }
    // Cleared before the coroutine starts, so a tap during typing takes the completing branch of
    // OnTap rather than the closing one.
    fullText = false;
    currentText = widget;
    currentContent = std::move(content);
    typewriter = StartCoroutine(TypeText(currentText, currentContent));
}

// Both parameters are taken by value because the coroutine outlives the call and needs its own
// copies across each wait.
engine::Routine BubbleController::TypeText(engine::Ref<engine::Text> widget, std::string content) {
    // Characters, not bytes: Thai and CJK lines type one glyph at a time.
    std::u32string chars = engine::DecodeUtf8(content);
    std::string typed;
    for (char32_t c : chars) {
        engine::AppendUtf8(typed, c);
        if (engine::Text* t = widget.Get()) t->SetText(typed);
        // The wait also follows the last character, so a line of 40 characters shows its marker
        // after about 2 seconds of scaled time.
        co_await engine::WaitForSeconds(CHARACTER_SECONDS);
    }
    // The routine is about to end by itself, so its handle is dropped and a later StopTypewriter
    // finds nothing to stop.
    typewriter = {};
    fullText = true;
    ShowCompleteMarker();
}

void BubbleController::PointTailAtSpeaker(engine::GameObject* bubble, BubbleType type) {
    auto* picture = bubble->GetComponent<engine::Image>();
    engine::Camera* camera = engine::Camera::main();
    engine::GameObject* speaker = SpeakerOf(type);
    if (!picture || !camera || !speaker) return;
    engine::Vector3 at = camera->WorldToScreenPoint(speaker->transform()->position());
    bool speakerRight = at.x > engine::Screen::width() * 0.5f;
    bool tailRight = type == BubbleType::CatBubble;  // as the pictures are drawn
    // Example: on a screen 1000 wide, a cat at x 300 is in the left half while its bubble's tail
    // is drawn to the right, so the picture is mirrored; at x 700 it is not.
    bool mirror = speakerRight != tailRight;
    // The text is moved only when the flip changes. The formula below undoes itself when applied
    // twice: in a frame 600 wide, a text 500 wide at x 40 goes to 60, and a second pass would
    // bring it back to 40.
    if (picture->flipX != mirror) {
        auto* frame = bubble->GetComponent<engine::RectTransform>();
        engine::Transform* content = bubble->transform()->Find("Content");
        auto* rect = content ? content->GetComponent<engine::RectTransform>() : nullptr;
        if (frame && rect)
            rect->anchoredPosition.x =
                frame->sizeDelta.x - rect->anchoredPosition.x - rect->sizeDelta.x;
    }
    picture->flipX = mirror;
    // The arrow sits in the corner away from the tail.
    if (arrowBubble) {
        if (auto* rect = arrowBubble->GetComponent<engine::RectTransform>()) {
            // Taking the absolute value first makes the result independent of the previous side,
            // so repeated calls do not swap the arrow back and forth.
            float x = std::fabs(rect->anchoredPosition.x);
            rect->anchoredPosition.x = speakerRight ? -x : x;
        }
    }
}

// Reached both from the end of TypeText and from a tap that cuts typing short, so either way the
// player gets the same marker: a button for the "find the cat" bubble, the arrow for the others.
void BubbleController::ShowCompleteMarker() {
    if (curentType == BubbleType::FindCatBubble)
        SetShown(findCatButton, true);
    else
        SetShown(arrowBubble, true);
}

void BubbleController::StopTypewriter() {
    if (typewriter) StopCoroutine(typewriter);
    typewriter = {};
}

void BubbleController::HideBubble() {
    // Closing mid-typing must not let the typewriter show its arrow afterwards.
    StopTypewriter();
    // With the kind at None, OnTap returns at once, even if a click still arrives.
    curentType = BubbleType::None;
    currentText.Reset();
    currentContent.clear();
    SetShown(findCatButton, false);
    SetShown(arrowBubble, false);
    for (auto& [kind, bubble] : bubbles) SetShown(bubble, false);
    if (collider) collider->SetEnabled(false);
}

void BubbleController::OnTap() {
    if (curentType == BubbleType::None) return;
    if (!fullText) {
        StopTypewriter();
        // Writes the whole line from currentContent, since the stopped coroutine had shown only
        // part of it.
        if (engine::Text* t = currentText.Get()) t->SetText(currentContent);
        fullText = true;
        ShowCompleteMarker();
        return;
    }
    if (curentType == BubbleType::FindCatBubble) return;  // closed by the chapter
    // The callback is moved out and run last, after the bubble is hidden, so it can call
    // ShowBubble for the next line without that bubble being hidden or its own callback being
    // cleared here.
    auto finish = std::move(showFinishAction);
    showFinishAction = nullptr;
    HideBubble();
    if (finish) finish();
}
