/*
 * Builds the card and runs it from countdown to close, reporting each outcome to the AdNetwork
 * that asked for it. Create assembles the object tree, wires the buttons and sets the starting
 * state. Update then counts down until Finish swaps the waiting state for the closable one.
 * Finish, Close and Click are the places that call back into the network. The flags done_ and
 * closed_ go from false to true once and are not reset, so a card serves for a single showing.
 */
#include "platform/ad_network_card.h"

#include <cmath>

#include "platform/prefab_fields.h"

namespace engine {

namespace {

constexpr int kCardSortingOrder = 20000;  // above every screen of the game (depth is order x 100000)
const Color kDim{0.09f, 0.08f, 0.12f, 0.88f};
const Color kInk{0.18f, 0.227f, 0.349f, 1};
const Color kWarm{0.545f, 0.353f, 0.235f, 1};

// Both anchors get the same point, so size is the object's own size and does not stretch with the
// parent.
GameObject* Node(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

Text* Label(const char* name, Transform* parent, Vector2 position, Vector2 size, std::string text,
            int fontSize, Color color, bool bold = false) {
    GameObject* o = Node(name, parent, {0.5f, 0.5f}, position, size);
    auto* t = o->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = int(TextAnchor::MiddleCenter);
    t->wrap = false;
    t->color = color;
    if (bold) t->fontStyle = int(FontStyle::Bold);
    return t;
}

Button* MakeButton(const char* name, Transform* parent, Vector2 position, Vector2 size,
                   std::string caption, int fontSize, const char* sprite = "Textures/Ads/button") {
    GameObject* o = Node(name, parent, {0.5f, 0.5f}, position, size);
    auto* image = o->AddComponent<Image>();
    image->sprite = sprite;
    auto* b = o->AddComponent<Button>();
    b->pressedColor = Color{0.86f, 0.8f, 0.74f, 1};
    GameObject* text = GameObject::Create("Text", o->transform());
    auto* t = text->AddComponent<Text>();
    t->text = std::move(caption);
    t->fontSize = fontSize;
    t->alignment = int(TextAnchor::MiddleCenter);
    t->wrap = false;
    t->fontStyle = int(FontStyle::Bold);
    t->color = Color{1, 1, 1, 1};
    return b;
}

// The return after the switch covers a value outside the four named formats.
std::string FormatTitle(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "Rewarded video";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::AppOpen: return "Welcome back";
        case AdFormat::Banner: return "Banner";
    }
    return "";
}

}  // namespace

TestAdCard* TestAdCard::Create(AdNetwork& network, AdFormat format, float countdownSeconds,
                               bool testMode) {
    GameObject* root = GameObject::Create("Test Ad");
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kCardSortingOrder;

    // The dim layer fills the screen and swallows taps meant for the game under it.
    GameObject* dim = GameObject::Create("Dim", root->transform());
    dim->AddComponent<RectTransform>()->Stretch();
    dim->AddComponent<Image>()->color = kDim;

    GameObject* cardObject = Node("Card", root->transform(), {0.5f, 0.5f}, {0, 0}, {600, 900});
    auto* panel = cardObject->AddComponent<Panel>();
    panel->sprite = "Textures/Ads/card";
    Transform* card = cardObject->transform();

    auto* self = root->AddComponent<TestAdCard>();
    // Kept as a plain pointer, so the network must outlive the card.
    self->network_ = &network;
    self->format_ = format;
    self->remaining_ = countdownSeconds;
    self->canvas = canvas;

    self->titleText = Label("Title", card, {0, 380}, {540, 60}, "Test ad", 44, kWarm, true);
    Label("Format", card, {0, 320}, {540, 44},
          FormatTitle(format) + (testMode ? " (test mode)" : ""), 28, kInk);
    GameObject* art = Node("Art", card, {0.5f, 0.5f}, {0, 70}, {360, 360});
    auto* image = art->AddComponent<Image>();
    image->sprite = "Textures/Ads/cat";
    image->preserveAspect = true;
    image->raycastTarget = false;
    Label("Tagline", card, {0, -150}, {540, 44}, "Whisker House: every cat needs a home", 26, kInk);
    self->countdownText = Label("Countdown", card, {0, -220}, {540, 60}, "", 40, kWarm, true);

    self->learnMoreButton = MakeButton("LearnMore", card, {0, -290}, {300, 72}, "Learn more", 28);
    self->closeButton = MakeButton("Close", card, {236, 386}, {80, 80}, "", 36, "Textures/Ads/close");
    self->skipButton = MakeButton("Skip", card, {0, -375}, {420, 64}, "Skip (no reward)", 26);

    // The listeners hold a Ref rather than a bare pointer, so a tap that arrives after the card is
    // destroyed does nothing.
    Ref<TestAdCard> ref(self);
    self->closeButton->onClick.AddListener([ref] { if (ref) ref->Close(); });
    self->skipButton->onClick.AddListener([ref] { if (ref) ref->Skip(); });
    self->learnMoreButton->onClick.AddListener([ref] { if (ref) ref->Click(); });

    // Finish shows the close button later. Until then a rewarded card can be left by its skip
    // button, while the other formats offer no way out.
    self->closeButton->gameObject()->SetActive(false);
    self->skipButton->gameObject()->SetActive(format == AdFormat::Rewarded);
    // Rounded up, so 4.2 seconds left reads "5" and "1" stays until the very end.
    self->countdownText->text = std::to_string(int(std::ceil(countdownSeconds)));
    // With no countdown the card finishes here, so a rewarded one calls CardRewarded before the
    // caller has the returned pointer. This has to follow the button setup, because Finish
    // switches the buttons over.
    if (countdownSeconds <= 0) self->Finish();
    return self;
}

void TestAdCard::Update() {
    if (done_ || closed_) return;
    remaining_ -= Time::unscaledDeltaTime();
    // The small tolerance absorbs rounding left by repeated subtraction. Without it a remainder
    // such as 0.0000001 would round up and show "1" for another frame.
    if (remaining_ <= 1e-6f) {
        Finish();
        return;
    }
    if (Text* t = countdownText.Get()) t->text = std::to_string(int(std::ceil(remaining_)));
}

// Runs once per card, since done_ stops Update afterwards. A card closed early never gets here
// from Update, which is how skipping forfeits the reward.
void TestAdCard::Finish() {
    done_ = true;
    remaining_ = 0;
    if (format_ == AdFormat::Rewarded) {
        rewarded_ = true;
        if (network_) network_->CardRewarded();
    }
    if (Text* t = countdownText.Get()) t->text = format_ == AdFormat::Rewarded ? "Reward earned!" : "";
    if (Button* b = skipButton.Get()) b->gameObject()->SetActive(false);
    if (Button* b = closeButton.Get()) b->gameObject()->SetActive(true);
}

void TestAdCard::Close() {
    if (closed_) return;
    // Set before the network is told, so a second tap or a call made from inside CardClosed
    // returns early and the closing is reported once.
    closed_ = true;
    if (network_) network_->CardClosed();
}

// Each tap before closing is reported, and the countdown goes on regardless.
void TestAdCard::Click() {
    if (!closed_ && network_) network_->CardClicked();
}

}  // namespace engine
