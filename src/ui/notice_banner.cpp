/*
 * Builds a notice's card and its label as one hidden object and hands back the parts for the
 * caller to place, fill and show.
 */
#include "ui/notice_banner.h"

#include "platform/ui.h"

NoticeBanner MakeNoticeBanner(engine::Transform* parent, const std::string& name, int fontSize) {
    static const engine::Color kInk{1.0f, 0.957f, 0.878f, 1};  // cream
    NoticeBanner out;
    engine::GameObject* banner = engine::GameObject::Create(name, parent);
    out.frame = banner->AddComponent<engine::RectTransform>();
    auto* back = banner->AddComponent<engine::Image>();
    back->sprite = "Textures/UI/notice";
    back->color = engine::Color{1, 1, 1, 0.96f};
    back->raycastTarget = false;

    engine::GameObject* label = engine::GameObject::Create("Text", banner->transform());
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->Stretch();
    lrt->anchoredPosition = {16, 0};  // clear of the sign at the left
    // On a stretched label this is relative to the card: 84 narrower and 16 shorter. With a
    // centred pivot, the shift of 16 leaves 58 free at the left and 26 at the right.
    lrt->sizeDelta = {-84, -16};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = int(engine::TextAnchor::MiddleCenter);
    text->wrap = true;
    text->color = kInk;
    out.text = text;

    out.banner = banner;
    banner->SetActive(false);
    return out;
}
