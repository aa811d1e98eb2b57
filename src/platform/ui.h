// The interface layer: a screen-space Canvas that scales with the screen, RectTransform anchoring,
// and the widgets Image, Panel, Text, Button and InputField.
//
// Canvas units: the canvas is `referenceResolution` units big on a screen of that many pixels and
// scales with the screen (by default the whole reference frame stays visible). Positions are in
// canvas units with the origin at the canvas's bottom-left, y up. A RectTransform places its
// object inside the parent's rect by anchors (fractions of the parent rect), a pivot (fraction of
// its own rect), an anchored position and a size delta, as in the usual engines. The object's
// Transform adds on top: localPosition moves (canvas units), localScale scales about the pivot,
// localEulerAngles.z turns about the pivot. Objects without a RectTransform fill their parent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/alpha_target.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "platform/text.h"

namespace engine {

class Graphic;
class InputField;

// A 2D affine map: canvas = m * local.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 Inverse() const;
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
};

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// Where a node of a canvas is: `rect` in the node's own space, `toCanvas` from there to canvas
// units.
struct UiFrame {
    Affine2 toCanvas;
    UiRect rect;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // Stretches to fill the parent (anchors 0..1, no size delta).
    void Stretch();
    // The rect's size for a parent rect of `parentSize`.
    Vector2 SizeIn(Vector2 parentSize) const;
};

class Canvas : public Component, public ScreenLayer {
public:
    enum ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    Vector2 referenceResolution{720, 1280};
    int screenMatchMode = Expand;
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height (MatchWidthOrHeight mode)
    int sortingOrder = 0;

    // Pixels per canvas unit on a screen of that many pixels.
    float ScaleFactor(int screenWidth, int screenHeight) const;
    // The canvas for the current screen: its size in canvas units and pixels per unit.
    Vector2 Size() const;
    float Scale() const;

    // The frame of an object of this canvas (computed from the canvas down); false if `node`
    // is not under this canvas.
    bool FrameOf(const Transform* node, UiFrame& out) const;
    // Canvas units (origin bottom-left) from screen pixels (origin bottom-left) and back.
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / Scale(); }
    Vector2 CanvasToScreen(Vector2 canvas) const { return canvas * Scale(); }
    // Draw order of a graphic among this canvas's graphics (later is on top); -1 if absent.
    int DrawIndexOf(const Graphic* graphic) const;

    int ScreenSortingOrder() const override { return sortingOrder; }
    void RenderScreen(RenderContext& context) override;
    void PrepareRasters(TextureCache& textures, const View& view, bool shown) override;
    void PrepareSubtree(TextureCache& textures, const View& view, const GameObject& node) override;

    // The screen size the interface lays out for (engine::Screen).
    static Vector2 ScreenSize();
};

// Where a graphic lands on the target this frame.
struct UiQuad {
    Vector2 center;     // target pixels, y down
    Vector2 size;       // target pixels, transform scale included
    Vector2 unscaled;   // target pixels, without the transform scale (rasterising sizes)
    float degrees = 0;  // counter-clockwise
    float canvasScale = 1;
};

// Base of the drawn widgets. Raycast targets for pointer routing while enabled.
class Graphic : public UiRaycastTarget, public AlphaTarget {
public:
    Color color;
    bool raycastTarget = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    // A colour the owning Button multiplies in for its pressed or disabled look.
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color EffectiveColor() const;

    Canvas* canvas() const;
    // True when the screen point (pixels, origin bottom-left) is inside this graphic's rect.
    bool HitTest(Vector2 screenPos) const;
    // Higher is nearer the viewer: canvas sorting order first, then draw order.
    int Depth() const;
    bool UiHitTest(Vector2 screenPos) const override { return HitTest(screenPos); }
    int UiDepth() const override { return Depth(); }

    virtual void Draw(RenderContext& context, const UiQuad& quad) = 0;

protected:
    Color stateTint_;
};

class Image : public Graphic {
public:
    SpriteRef sprite;
    bool preserveAspect = false;
    bool flipX = false;  // mirrored left to right (the picture only, not the children)

    void Draw(RenderContext& context, const UiQuad& quad) override;
    // Asks for the raster Draw would use for `quad`, ahead of the first draw.
    void PrepareRaster(TextureCache& textures, const UiQuad& quad, bool shown) const;

private:
    LookTracker look_;
};

// A background that takes the taps over its area: an image that is cream when it has no sprite.
class Panel : public Image {
public:
    Panel() { color = Color{1.0f, 0.957f, 0.878f, 1}; }
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;  // canvas units
    int alignment = int(TextAnchor::UpperLeft);
    bool wrap = true;
    int fontStyle = int(FontStyle::Normal);
    float lineSpacing = 1;
    std::string language;  // "" follows the game language

    Text() {
        color = Color{0.18f, 0.227f, 0.349f, 1};  // navy ink
        raycastTarget = false;
    }
    void SetText(std::string value) { text = std::move(value); }
    void Draw(RenderContext& context, const UiQuad& quad) override;

protected:
    // Draws a rendered text block in the widget's rect, placed by `anchor`, scaled and turned
    // with the rect, in the widget's colour.
    void DrawBlock(RenderContext& context, Texture& block, const UiQuad& quad,
                   TextAnchor anchor) const;

private:
    std::string cachedKey_;
    uint64_t cachedGeneration_ = 0;
    std::shared_ptr<Texture> texture_;
};

// Listeners of a widget event. Listeners added or removed while it fires take effect next time.
template <class... Args>
class UiEvent {
public:
    void AddListener(std::function<void(Args...)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& f : snapshot) f(args...);
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to the Graphic on the same object
    // Looks: sprites swap when set, else colours tint the target graphic.
    SpriteRef normalSprite, pressedSprite, disabledSprite;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent<> onClick;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool value) {
        interactable = value;
        ApplyLook();
    }
    bool isPressed() const { return pressed_; }

    // Pointer handling (press, release, a click is a press and release on the button).
    void PointerDown();
    void PointerUp();
    void PointerClick();
    void OnPointerDown(const PointerEventData&) override { PointerDown(); }
    void OnPointerUp(const PointerEventData&) override { PointerUp(); }
    void OnPointerClick(const PointerEventData&) override { PointerClick(); }

    void Awake() override;
    void OnEnable() override { ApplyLook(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyLook(); }

private:
    void ApplyLook();
    bool pressed_ = false;
};

// An entry field for numbers (or free text). Focus by a tap; typed text arrives through
// UiKeyboard; Return, or a press anywhere off the field, ends the edit.
class InputField : public Component, public IPointerClickHandler {
public:
    // Digits: 0 to 9 only (no sign), for counts.
    enum ContentType { Standard = 0, IntegerNumber = 1, DecimalNumber = 2, Digits = 3 };
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    std::string text;
    int contentType = IntegerNumber;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    // The text is taken as selected when the field gains focus: the first character typed (or a
    // backspace) replaces all of it rather than adding to it.
    bool selectAllOnFocus = false;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    bool isFocused() const;
    void Select();
    void Deselect();
    // Applies typed characters as the content type allows; returns how many were taken.
    int Type(std::string_view utf8);
    void Backspace();
    void SetTextWithoutNotify(std::string value);

    void OnPointerClick(const PointerEventData&) override {
        if (interactable) Select();
    }
    void Update() override;
    void OnDisable() override;

private:
    bool Accepts(char32_t c, size_t at) const;
    void Refresh();
    // Ends the edit when a finger goes down anywhere but on this field.
    void EndEditOnPressElsewhere();
    bool allSelected_ = false;
};

// Keyboard text for the focused input field; the desktop host feeds it, tests call it directly.
namespace UiKeyboard {
enum class Key { Backspace, Return, Escape };
void InjectText(std::string_view utf8);
void InjectKey(Key key);
InputField* Focused();
}  // namespace UiKeyboard

// A small example of the widgets working together: counts the clicks of the Button on its
// object and shows "label: N" in `label`.
class ButtonClickCounter : public Component {
public:
    Ref<Text> label;
    std::string prefix = "Taps";
    int count = 0;
    void Awake() override;
};

}  // namespace engine
