/*
 * Lays out a tree of interface objects, draws it, hit-tests it and runs the button and text entry
 * widgets on it. Placement flows from the canvas down: ChildFrame derives a node's frame from its
 * parent's, and drawing, raster requests and hit tests share it, so taps land where things are
 * drawn. Frames are in canvas units with y up; QuadOf turns them into target pixels with y down.
 * Buttons push their state into a Graphic as a sprite or a tint. Keyboard text goes to the one
 * InputField held in FocusedField.
 */
#include "platform/ui.h"

#include <algorithm>

#include <SDL.h>

#include <cmath>

#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/screen.h"
#include "platform/sprite_fields.h"
#include "platform/world.h"

namespace engine {

// ---- Affine2 ----

Affine2 Affine2::operator*(const Affine2& o) const {
    // The right-hand map is applied first. A shift by (10, 0) times a scale by 2 sends (1, 1) to
    // (2, 2) and then to (12, 2).
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};  // collapsed: nothing maps back
    // Inverts the 2x2 part, then runs the negated shift through it. For scale 2 and shift (10, 0),
    // ia is 0.5 and the new tx is -5, so 12 goes back to 1.
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales, then turns counter-clockwise, then shifts. With t (5, 0), 90 degrees and s (2, 1), the
// point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Affine2 Affine2::TRS(Vector2 t, float degrees, Vector2 s) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

// ---- RectTransform ----

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// Anchors set apart claim a share of the parent and sizeDelta is added to it: anchors 0 and 1 with
// sizeDelta.x -40 in a parent 720 wide give 680. Where the anchors coincide, sizeDelta is the size
// itself.
Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

namespace {
// Gives a node's frame from its parent's. With the default RectTransform in a 720 by 1280 canvas,
// the pivot lands at (360, 640) and the rect is (-50, -50, 100, 100) around it.
UiFrame ChildFrame(const UiFrame& parent, const Transform* t) {
    const RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
    Vector2 offset{t->localPosition.x, t->localPosition.y};
    Vector2 scale{t->localScale.x, t->localScale.y};
    float degrees = t->localEulerAngles.z;
    UiFrame out;
    // The parent's rect is kept as it is, origin included, so children's anchors still resolve
    // against the same area, moved by this node's transform.
    if (!rt) {
        out.toCanvas = parent.toCanvas * Affine2::TRS(offset, degrees, scale);
        out.rect = parent.rect;
        return out;
    }
    const UiRect& p = parent.rect;
    // The parent's corner has to be added because its rect is measured from its own pivot: a
    // parent 100 wide with a centred pivot starts at -50, so anchor 0 means -50.
    float ax0 = p.x + rt->anchorMin.x * p.width, ax1 = p.x + rt->anchorMax.x * p.width;
    float ay0 = p.y + rt->anchorMin.y * p.height, ay1 = p.y + rt->anchorMax.y * p.height;
    Vector2 size{ax1 - ax0 + rt->sizeDelta.x, ay1 - ay0 + rt->sizeDelta.y};
    // The pivot also picks the reference point between the anchors: with anchors 0 and 1 and pivot
    // 0.5, the node hangs from the middle of the parent.
    Vector2 at{ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x + offset.x,
               ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y + offset.y};
    out.toCanvas = parent.toCanvas * Affine2::TRS(at, degrees, scale);
    // Putting the pivot at the local origin is what makes the scale and turn in TRS act about the
    // pivot.
    out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return out;
}

// Looks at the component alone; the tree walks check the activity of its object themselves.
bool Usable(const Component* c) {
    return c->enabled() && !c->IsPendingDestroy();
}
}  // namespace

// ---- Canvas ----

Vector2 Canvas::ScreenSize() {
    return {float(Screen::width()), float(Screen::height())};
}

// A 1440 by 1280 screen with a 720 by 1280 reference gives sx 2 and sy 1: Shrink takes 2, Expand
// takes 1, and matching at 0.5 takes about 1.41. The floor of 1 on the reference prevents a
// division by zero.
float Canvas::ScaleFactor(int w, int h) const {
    float sx = w / std::max(1.0f, referenceResolution.x),
          sy = h / std::max(1.0f, referenceResolution.y);
    switch (screenMatchMode) {
        case MatchWidthOrHeight: {
            float t = mathf::Clamp01(matchWidthOrHeight);
            // Blending the logarithms lets opposite ratios cancel: 2 and 0.5 at t 0.5 give 1,
            // where a plain average would give 1.25.
            return std::exp2(mathf::Lerp(std::log2(sx), std::log2(sy), t));
        }
        case Shrink:
            return std::max(sx, sy);
        // Expand lands here, and so does a number outside the enum, since the mode is a plain int.
        default:
            return std::min(sx, sy);
    }
}

float Canvas::Scale() const {
    Vector2 s = ScreenSize();
    return ScaleFactor(int(s.x), int(s.y));
}

// Can exceed the reference on one axis: a 1440 by 1280 screen in Expand mode has scale 1 and a
// canvas 1440 units wide, not 720.
Vector2 Canvas::Size() const {
    return ScreenSize() / Scale();
}

// Climbs from the node to this canvas, then replays the path downward, as each frame needs its
// parent's. The canvas's own transform is not applied. On false, `out` is left untouched.
bool Canvas::FrameOf(const Transform* node, UiFrame& out) const {
    std::vector<const Transform*> path;
    const Transform* root = transform();
    for (const Transform* t = node; t != root; t = t->parent()) {
        if (!t) return false;
        path.push_back(t);
    }
    Vector2 size = Size();
    UiFrame frame{Affine2{}, UiRect{0, 0, size.x, size.y}};
    for (auto it = path.rbegin(); it != path.rend(); ++it) frame = ChildFrame(frame, *it);
    out = frame;
    return true;
}

namespace {
// Has to visit in the same order, and skip the same objects, as RenderNode: own components first,
// then children. Otherwise the index no longer tells what is drawn on top.
void CollectGraphics(const GameObject* o, std::vector<const Graphic*>& out) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && Usable(g)) out.push_back(g);
    for (auto& child : o->children()) CollectGraphics(child.get(), out);
}
}  // namespace

// Walks the whole canvas on each call, so the cost of a Depth query grows with the size of the
// tree.
int Canvas::DrawIndexOf(const Graphic* graphic) const {
    std::vector<const Graphic*> order;
    CollectGraphics(gameObject(), order);
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == graphic) return int(i);
    return -1;
}

namespace {
UiQuad QuadOf(const UiFrame& frame, float scale, float targetHeight) {
    const Affine2& m = frame.toCanvas;
    // Flips y for the target: at scale 1.5 on a target 1920 high, a centre at y 100 lands at 1920
    // - 150 = 1770.
    Vector2 center = m.Apply(frame.rect.center());
    // The lengths of the mapped x and y axes are the scale gathered over all ancestors, whatever
    // the turn.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    UiQuad quad;
    quad.center = {center.x * scale, targetHeight - center.y * scale};
    quad.unscaled = {frame.rect.width * scale, frame.rect.height * scale};
    quad.size = {quad.unscaled.x * sx, quad.unscaled.y * sy};
    quad.degrees = std::atan2(m.b, m.a) * kRad2Deg;
    quad.canvasScale = scale;
    return quad;
}

// `frame` belongs to `o` itself. Parents are drawn before children, so children cover them. A
// disabled graphic is passed over, but its children are still drawn.
void RenderNode(RenderContext& context, const GameObject* o, const UiFrame& frame, float scale) {
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    const View& view = context.view();
    for (auto& c : o->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !Usable(g)) continue;
        g->Draw(context, QuadOf(frame, scale, float(view.height)));
    }
    for (auto& child : o->children()) {
        if (!child->activeSelf()) continue;
        RenderNode(context, child.get(), ChildFrame(frame, child->transform()), scale);
    }
}

// As RenderNode, inactive objects included, asking for rasters instead of drawing. `asShown`:
// `o` is walked even if hidden; its children never are.
void PrepareNode(TextureCache& textures, const GameObject* o, const UiFrame& frame, float scale,
                 float targetHeight, bool shown, bool asShown = false) {
    if (o->IsPendingDestroy() || !(o->activeSelf() || asShown)) return;
    // Unlike in RenderNode, a disabled image still asks for its raster, just with `shown` false.
    for (auto& c : o->components())
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && !image->IsPendingDestroy())
            image->PrepareRaster(textures, QuadOf(frame, scale, targetHeight),
                                 shown && image->enabled());
    for (auto& child : o->children())
        PrepareNode(textures, child.get(), ChildFrame(frame, child->transform()), scale,
                    targetHeight, shown);
}
}  // namespace

// Builds the same root frame as RenderScreen, so the sizes asked for are the sizes drawn.
void Canvas::PrepareRasters(TextureCache& textures, const View& view, bool shown) {
    float scale = ScaleFactor(view.width, view.height);
    UiFrame root{Affine2{}, UiRect{0, 0, view.width / scale, view.height / scale}};
    PrepareNode(textures, gameObject(), root, scale, float(view.height), shown && enabled());
}

// Ancestors serve only to place the node; whether they are active is not checked, so a window can
// be prepared inside a hidden parent. The requests go out with `shown` false.
void Canvas::PrepareSubtree(TextureCache& textures, const View& view, const GameObject& node) {
    float scale = ScaleFactor(view.width, view.height);
    UiFrame frame{Affine2{}, UiRect{0, 0, view.width / scale, view.height / scale}};
    std::vector<const Transform*> path;
    for (const Transform* t = node.transform(); t != transform(); t = t->parent()) {
        if (!t) return;  // not under this canvas
        path.push_back(t);
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) frame = ChildFrame(frame, *it);
    PrepareNode(textures, &node, frame, scale, float(view.height), false, true);
}

// Layout here follows the size of the view, while Size, FrameOf and hit tests follow Screen.
void Canvas::RenderScreen(RenderContext& context) {
    const View& view = context.view();
    float scale = ScaleFactor(view.width, view.height);
    UiFrame root{Affine2{}, UiRect{0, 0, view.width / scale, view.height / scale}};
    RenderNode(context, gameObject(), root, scale);
}

// ---- Graphic ----

Color Graphic::EffectiveColor() const {
    // Multiplies without touching `color`, so a state can be undone: alpha 0.5 under a tint of
    // alpha 0.5 draws at 0.25 and returns to 0.5 with a white tint.
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a};
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

// Brings the point into the graphic's own space, where a turned or scaled rect is upright again
// and a plain bounds test is enough. The whole rect counts, even where preserveAspect leaves it
// bare.
bool Graphic::HitTest(Vector2 screenPos) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    Canvas* cv = canvas();
    UiFrame frame;
    if (!cv || !cv->isActiveAndEnabled() || !cv->FrameOf(transform(), frame)) return false;
    Vector2 local = frame.toCanvas.Inverse().Apply(cv->ScreenToCanvas(screenPos));
    return frame.rect.Contains(local);
}

int Graphic::Depth() const {
    Canvas* cv = canvas();
    if (!cv) return -1;
    // Sorting orders are 16-bit like the usual engines'; the draw index fills the low 16 bits,
    // so every order and index fits an int without overflow.
    int order = std::clamp(cv->sortingOrder, -32768, 32767);
    // The order always outweighs the index: order 1 with index 65535 gives 131071, just below
    // order 2 with index 0 at 131072.
    int index = std::clamp(cv->DrawIndexOf(this), 0, 65535);
    return order * 65536 + index;
}

// ---- Image ----

void Image::Draw(RenderContext& context, const UiQuad& quad) {
    Color tint = EffectiveColor();
    if (sprite.path.empty()) {
        context.FillRect(quad.center, quad.size, tint);
        return;
    }
    const Sprite* s = sprite.Get();
    // A path that yields no sprite draws nothing; the flat fill is for an empty path.
    if (!s) return;
    Vector2 size = quad.size;
    if (preserveAspect) {
        Vector2 natural = s->pixelSize();
        // The smaller ratio fits the whole picture inside: 200 by 100 art in a 100 by 100 quad
        // gets k 0.5 and is drawn 100 by 50, still centred.
        float k = std::min(size.x / natural.x, size.y / natural.y);
        size = natural * k;
    }
    context.DrawSprite(*s, quad.center, size, quad.degrees, flipX, false, tint,
                       look_.Changing(size, tint, flipX, false));
}

void Image::PrepareRaster(TextureCache& textures, const UiQuad& quad, bool shown) const {
    const Sprite* s = sprite.path.empty() ? nullptr : sprite.Get();
    if (!s || !s->isSvg()) return;
    // A scale or alpha of 0 is most likely where a tween starts; the art is made for its rest.
    Vector2 size = quad.size.x >= 1 && quad.size.y >= 1 ? quad.size : quad.unscaled;
    // Must stay the same fit as in Draw, or the raster is made at a size that is never drawn.
    if (preserveAspect) {
        Vector2 natural = s->pixelSize();
        float k = std::min(size.x / natural.x, size.y / natural.y);
        size = natural * k;
    }
    Color tint = EffectiveColor();
    bool visible = tint.a > 0;
    // Fully transparent art is requested as if opaque, so it is ready for a fade-in, but it is not
    // reported as shown.
    if (!visible) tint.a = 1;
    textures.Request(*s, int(std::lround(size.x)), int(std::lround(size.y)),
                     RasterLook::Of(tint, flipX, false), shown && visible);
}

// ---- Text ----

void Text::Draw(RenderContext& context, const UiQuad& quad) {
    if (text.empty()) return;
    TextStyle style;
    // Uses the canvas scale only: 32 units at 1.5 give 48 pixels. The transform scale is left to
    // DrawBlock, so animating localScale does not render the text again.
    style.pixelSize = int(std::lround(fontSize * quad.canvasScale));
    style.fontStyle = FontStyle(fontStyle);
    style.language = language;
    style.alignment = TextAnchor(std::clamp(alignment, 0, 8));
    // 0 stands for no wrapping, so a wrapped text in a rect without width is held at 1 instead.
    style.maxWidth = wrap ? std::max(1, int(std::lround(quad.unscaled.x))) : 0;
    style.lineSpacing = lineSpacing;
    if (style.pixelSize < 1) return;
    // Whatever shapes the rendered block must be part of this key, or a change to it leaves the
    // old texture up. Colour is absent because it is applied when drawing. The control character
    // divides the text from the numbers after it.
    std::string key = text;
    key += '\x1f' + std::to_string(style.pixelSize) + ',' + std::to_string(fontStyle) + ',' +
           language + ',' + std::to_string(alignment) + ',' + std::to_string(style.maxWidth) + ',' +
           std::to_string(lineSpacing) + ',' + FontLibrary::Get().defaultLanguage();
    auto* rs = World::Current().FindSubsystem<RenderSystem>();
    uint64_t generation = rs ? rs->generation() : 0;
    // A changed generation also forces a new texture under the same key. After a failed render
    // texture_ is null, so the next draw tries again.
    if (key != cachedKey_ || generation != cachedGeneration_ || !texture_ || !*texture_) {
        TextCostScope cost(context.textures().costs());
        cachedKey_ = key;
        cachedGeneration_ = generation;
        TextLayout layout = LayoutText(text, style);
        SDL_Surface* surface = RenderTextSurface(layout, style);
        texture_ = surface ? context.textures().FromSurface(surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
    }
    if (texture_) DrawBlock(context, *texture_, quad, style.alignment);
}

void Text::DrawBlock(RenderContext& context, Texture& block, const UiQuad& quad,
                     TextAnchor anchor) const {
    float w = float(block.width()), h = float(block.height());
    // The anchor counts row by row from the top left: 5 gives column 2 and row 1, middle right. In
    // a rect 300 wide, a block 100 wide in column 0 is shifted by -100, which puts its left edge
    // at -150, on the rect's edge.
    int column = int(anchor) % 3;
    int row = int(anchor) / 3;
    // Offset of the block's centre from the rect's centre, pixels, y down, before scale and turn.
    float dx = column == 0   ? -(quad.unscaled.x - w) * 0.5f
               : column == 2 ? (quad.unscaled.x - w) * 0.5f
                             : 0;
    float dy = row == 0   ? -(quad.unscaled.y - h) * 0.5f
               : row == 2 ? (quad.unscaled.y - h) * 0.5f
                          : 0;
    // Recovers the transform scale from the two sizes; a rect without extent counts as unscaled,
    // which avoids dividing by zero.
    float kx = quad.unscaled.x > 0 ? quad.size.x / quad.unscaled.x : 1;
    float ky = quad.unscaled.y > 0 ? quad.size.y / quad.unscaled.y : 1;
    dx *= kx;
    dy *= ky;
    float r = quad.degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    // Turns counter-clockwise with y pointing down, hence the swapped signs: at 90 degrees an
    // offset of (10, 0) becomes (0, -10), upward on the target.
    Vector2 offset{dx * cs + dy * sn, -dx * sn + dy * cs};
    context.DrawTexture(block, quad.center + offset, {w * kx, h * ky}, quad.degrees, false, false,
                        EffectiveColor());
}

// ---- Button ----

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyLook();
}

// Drops the press so that a button hidden while held does not reappear pressed; OnEnable applies
// the look again.
void Button::OnDisable() {
    pressed_ = false;
}

// Runs in each LateUpdate as well, so fields written directly, such as `interactable`, show
// without a call to SetInteractable.
void Button::ApplyLook() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // set before it woke
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // The look of its own state even while hidden: art asked ahead for a window about to open
    // is then the art the window opens with.
    bool usable = interactable && enabled();
    // normalSprite alone selects sprite mode; without it the other two sprites are ignored. A
    // missing pressed or disabled sprite falls back to the normal one, and the tint is reset to
    // white.
    if (!normalSprite.path.empty()) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            const SpriteRef& look = !usable && !disabledSprite.path.empty() ? disabledSprite
                                    : usable && pressed_ && !pressedSprite.path.empty()
                                        ? pressedSprite
                                        : normalSprite;
            if (!(image->sprite == look)) image->sprite = look;
        }
        g->SetStateTint(Color::White());
        return;
    }
    g->SetStateTint(!usable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::PointerDown() {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyLook();
}

// Takes no account of IsInteractable, so a button switched off while held still lets go.
void Button::PointerUp() {
    pressed_ = false;
    ApplyLook();
}

void Button::PointerClick() {
    // Checked again because the button may have been switched off since the press.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

// ---- InputField and keyboard ----

namespace {
// One reference for the whole program, so at most one field has the focus, whichever canvas it is
// on.
Ref<InputField>& FocusedField() {
    static Ref<InputField> focused;
    return focused;
}
}  // namespace

bool InputField::isFocused() const {
    return FocusedField().Get() == this;
}

void InputField::Select() {
    if (!interactable || !isActiveAndEnabled()) return;
    InputField* previous = FocusedField().Get();
    if (previous == this) return;
    // Must come before the focus moves: Deselect does nothing for a field that is not focused, and
    // the old field's onEndEdit would be lost.
    if (previous) previous->Deselect();
    FocusedField() = this;
    allSelected_ = selectAllOnFocus;
    Refresh();
}

void InputField::Deselect() {
    if (!isFocused()) return;
    // Focus is cleared before onEndEdit fires, so a listener that hides or deselects this field
    // does not end the edit a second time.
    FocusedField().Reset();
    allSelected_ = false;
    Refresh();
    onEndEdit.Invoke(text);
}

// `at` is the number of characters already there, as typing only appends. Unfinished entries such
// as "-" or "." pass, so listeners must cope with text that is not yet a number.
bool InputField::Accepts(char32_t c, size_t at) const {
    switch (contentType) {
        case IntegerNumber:
            return (c >= '0' && c <= '9') || (c == '-' && at == 0);
        case DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && at == 0) ||
                   (c == '.' && text.find('.') == std::string::npos);
        case Digits:
            return c >= '0' && c <= '9';
        default:
            return c >= 0x20 && c != 0x7F;
    }
}

int InputField::Type(std::string_view utf8) {
    if (!interactable) return 0;
    std::string before = text;
    bool replacing = allSelected_;
    // Clearing first lets the checks below see an empty field, so "-" or a new "." is accepted
    // even if the old text held one.
    if (replacing) text.clear();
    std::u32string current = DecodeUtf8(text);
    int taken = 0;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (contentType == DecimalNumber && c == ',') c = '.';  // decimal comma keyboards
        // The limit counts code points, not bytes.
        if (characterLimit > 0 && int(current.size()) >= characterLimit) break;
        // Unfit characters are skipped without ending the input: "1a2" typed into an empty integer
        // field leaves "12" and returns 2.
        if (!Accepts(c, current.size())) continue;
        current.push_back(c);
        // `text` has to grow along with `current`, because Accepts searches it for an earlier
        // decimal point.
        AppendUtf8(text, c);
        ++taken;
    }
    if (taken == 0 && replacing) {
        text = std::move(before);  // nothing usable typed: the selection stays
        return 0;
    }
    allSelected_ = false;
    if (taken > 0) {
        Refresh();
        onValueChanged.Invoke(text);
    }
    return taken;
}

void InputField::Backspace() {
    if (text.empty() || !interactable) return;
    if (allSelected_) {
        allSelected_ = false;
        text.clear();
        Refresh();
        onValueChanged.Invoke(text);
        return;
    }
    // Steps back over UTF-8 continuation bytes to remove a whole character: in "aé", 3 bytes long,
    // cut moves from 2 to 1 and "a" remains.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
    Refresh();
    onValueChanged.Invoke(text);
}

// Neither the content type nor the character limit is applied to the value.
void InputField::SetTextWithoutNotify(std::string value) {
    text = std::move(value);
    Refresh();
}

void InputField::Refresh() {
    // The caret shows in the first half of each second: at 3.2 s it is on, at 3.7 s off. Without a
    // world the time is 0 and it stays on.
    bool caret =
        isFocused() && std::fmod(World::HasCurrent() ? Time::unscaledTime() : 0.0, 1.0) < 0.5;
    if (Text* t = textComponent.Get()) {
        std::string shown = text + (caret ? "|" : "");
        // The caret is part of the shown text, so each blink gives Text a new key and a new
        // render; writing `text` to the widget's own `text` would put the bar into the value.
        if (t->text != shown) t->text = shown;
    }
    if (Text* p = placeholder.Get())
        if (p->gameObject()->activeSelf() != text.empty()) p->gameObject()->SetActive(text.empty());
}

void InputField::Update() {
    EndEditOnPressElsewhere();
    // Refreshing each frame makes the caret blink and picks up direct writes to `text`.
    Refresh();
}

void InputField::EndEditOnPressElsewhere() {
    // The edit ends in the frame of the press, before the release that may press a button: that
    // button then sees the typed value.
    if (isFocused() && World::HasCurrent() &&
        World::Current().GetSubsystem<EventSystem>().PressedOffThisFrame(gameObject()))
        Deselect();
}

// Hiding a focused field ends its edit, so onEndEdit fires with the text as it stands.
void InputField::OnDisable() {
    Deselect();
}

namespace UiKeyboard {
// A field that holds the focus but is inactive or disabled counts as none, so keys are dropped.
InputField* Focused() {
    InputField* f = FocusedField().Get();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

void InjectText(std::string_view utf8) {
    if (InputField* f = Focused()) f->Type(utf8);
}

// Escape ends the edit just as Return does; the typed text is kept, not rolled back.
void InjectKey(Key key) {
    InputField* f = Focused();
    if (!f) return;
    if (key == Key::Backspace)
        f->Backspace();
    else
        f->Deselect();
}
}  // namespace UiKeyboard

// ---- ButtonClickCounter ----

void ButtonClickCounter::Awake() {
    if (Text* t = label.Get()) t->text = prefix + ": " + std::to_string(count);
    Button* button = GetComponent<Button>();
    if (!button) {
        Debug::LogWarning("ButtonClickCounter on '" + gameObject()->name + "' has no Button");
        return;
    }
    // The listener holds a Ref instead of `this`, since the button may outlive the counter; a
    // click after that finds null and does nothing.
    Ref<ButtonClickCounter> self(this);
    button->onClick.AddListener([self] {
        ButtonClickCounter* c = self.Get();
        if (!c) return;
        ++c->count;
        if (Text* t = c->label.Get()) t->text = c->prefix + ": " + std::to_string(c->count);
        Debug::Log("Button '" + c->gameObject()->name + "' clicked " + std::to_string(c->count));
    });
}

// ---- prefab fields ----

WH_REGISTER_COMPONENT(RectTransform, f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
}

WH_REGISTER_COMPONENT(Canvas, f) {
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("screenMatchMode", &Canvas::screenMatchMode);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("sortingOrder", &Canvas::sortingOrder);
}

// Shared by the Graphic types below. The `template` keyword is required because the type of `f`
// depends on C.
template <class C>
static void GraphicFields(FieldTable<C>& f) {
    // Members of a base class need their type spelled out to bind to the derived table.
    f.template Field<Color>("color", &C::color);
    f.template Field<bool>("raycastTarget", &C::raycastTarget);
}

WH_REGISTER_COMPONENT(Image, f) {
    GraphicFields(f);
    f.Field("sprite", &Image::sprite);
    f.Field("preserveAspect", &Image::preserveAspect);
    f.Field("flipX", &Image::flipX);
}

WH_REGISTER_COMPONENT(Panel, f) {
    GraphicFields(f);
    // `sprite` is declared in Image, so &Panel::sprite is a pointer to a member of Image and the
    // type must be given, as in GraphicFields.
    f.Field<SpriteRef>("sprite", &Panel::sprite);
    f.Field<bool>("preserveAspect", &Panel::preserveAspect);
}

WH_REGISTER_COMPONENT(Text, f) {
    GraphicFields(f);
    f.Field("text", &Text::text);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("wrap", &Text::wrap);
    f.Field("fontStyle", &Text::fontStyle);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("language", &Text::language);
}

WH_REGISTER_COMPONENT(Button, f) {
    f.Field("interactable", &Button::interactable);
    f.Field("targetGraphic", &Button::targetGraphic);
    f.Field("normalSprite", &Button::normalSprite);
    f.Field("pressedSprite", &Button::pressedSprite);
    f.Field("disabledSprite", &Button::disabledSprite);
    f.Field("normalColor", &Button::normalColor);
    f.Field("pressedColor", &Button::pressedColor);
    f.Field("disabledColor", &Button::disabledColor);
}

WH_REGISTER_COMPONENT(InputField, f) {
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
    f.Field("text", &InputField::text);
    f.Field("contentType", &InputField::contentType);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("interactable", &InputField::interactable);
    f.Field("selectAllOnFocus", &InputField::selectAllOnFocus);
}

WH_REGISTER_COMPONENT(ButtonClickCounter, f) {
    f.Field("label", &ButtonClickCounter::label);
    f.Field("prefix", &ButtonClickCounter::prefix);
    f.Field("count", &ButtonClickCounter::count);
}

}  // namespace engine
