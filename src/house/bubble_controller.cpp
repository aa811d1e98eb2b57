#include "house/bubble_controller.h"

#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/routine.h"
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
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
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
        SetShown(bubble, kind == type);
        if (kind == type) shown = bubble.Get();
    }
    engine::Transform* content_t = shown ? shown->transform()->Find("Content") : nullptr;
    engine::Text* widget = content_t ? content_t->GetComponent<engine::Text>() : nullptr;
    if (!widget) {
        engine::Debug::LogWarning("BubbleController: no \"Content\" text in the bubble of kind " +
                                  std::to_string(int(type)));
    } else {
        widget->SetText("");
    }
    fullText = false;
    currentText = widget;
    currentContent = std::move(content);
    typewriter = StartCoroutine(TypeText(currentText, currentContent));
}

engine::Routine BubbleController::TypeText(engine::Ref<engine::Text> widget, std::string content) {
    // Characters, not bytes: Thai and CJK lines type one glyph at a time.
    std::u32string chars = engine::DecodeUtf8(content);
    std::string typed;
    for (char32_t c : chars) {
        engine::AppendUtf8(typed, c);
        if (engine::Text* t = widget.Get()) t->SetText(typed);
        co_await engine::WaitForSeconds(CHARACTER_SECONDS);
    }
    typewriter = {};
    fullText = true;
    ShowCompleteMarker();
}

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
        if (engine::Text* t = currentText.Get()) t->SetText(currentContent);
        fullText = true;
        ShowCompleteMarker();
        return;
    }
    if (curentType == BubbleType::FindCatBubble) return;  // closed by the chapter
    auto finish = std::move(showFinishAction);
    showFinishAction = nullptr;
    HideBubble();
    if (finish) finish();
}
