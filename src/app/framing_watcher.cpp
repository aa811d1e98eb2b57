/*
 * Watches, frame by frame, that what the player has to see or press is really on the screen.
 * FramingWatcher::Check runs a set of free check functions, each of which looks at the live scene
 * and returns a failure text or nothing. World objects are projected through the main camera and
 * widgets through their canvas, so that rectangles can be compared in screen pixels. Note counts
 * consecutive failures for each check and turns a lasting one into a breach, or into a waived
 * entry when it matches the waiver list. The waivers and the breach callback are static and shared
 * by all watchers, while streaks and results belong to one watcher.
 */
#include "app/framing_watcher.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "app/headless_host.h"
#include "house/bubble_controller.h"
#include "house/cat_controller.h"
#include "house/house_types.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/room_layout.h"
#include "minigames/dot_connect/connect_gameplay.h"
#include "minigames/dress_up/match2_gameplay.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/pair_link/pikachu_gameplay.h"
#include "platform/camera.h"
#include "platform/collider2d.h"
#include "platform/destructible.h"
#include "platform/finger.h"
#include "platform/log.h"
#include "platform/screen.h"
#include "platform/skeleton_animation.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "story/chapter_steps.h"
#include "story/level_base.h"
#include "ui/hud_panel_controller.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector2;

// A rectangle in screen pixels, origin bottom-left.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The slack forgives rounding in the projection: on a screen 1080 wide, a right edge at 1080.4
    // passes and one at 1081 does not.
    bool Inside(const Rect& outer, float slack = 0.5f) const {
        return x0 >= outer.x0 - slack && y0 >= outer.y0 - slack && x1 <= outer.x1 + slack &&
               y1 <= outer.y1 + slack;
    }
    // Returns a widened copy and leaves this rectangle as it was.
    Rect Grow(Vector2 p) const {
        return {std::min(x0, p.x), std::min(y0, p.y), std::max(x1, p.x), std::max(y1, p.y)};
    }
};

std::string Describe(const Rect& r) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", r.x0, r.y0, r.x1, r.y1);
    return text;
}

Rect ScreenRect() { return {0, 0, float(engine::Screen::width()), float(engine::Screen::height())}; }

// Accepts null, and counts an object already marked for destruction as gone even if it is still
// active.
bool Shown(const GameObject* o) { return o && !o->IsPendingDestroy() && o->activeInHierarchy(); }

std::optional<Rect> FromWorld(Vector2 min, Vector2 max) {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera there is no answer, and callers treat an empty result as nothing to
    // complain about.
    if (!camera) return std::nullopt;
    engine::Vector3 a = camera->WorldToScreenPoint({min.x, min.y, 0});
    engine::Vector3 b = camera->WorldToScreenPoint({max.x, max.y, 0});
    // The projected corners are sorted again so that x0 <= x1 and y0 <= y1 hold whichever way
    // round they come out; Inside relies on that.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where an interface widget is drawn on the screen.
std::optional<Rect> WidgetRect(const GameObject* o) {
    auto* graphic = o ? o->GetComponent<engine::Graphic>() : nullptr;
    engine::Canvas* canvas = graphic ? graphic->canvas() : nullptr;
    engine::UiFrame frame;
    // An empty result also tells RectOf that the object is no laid-out widget, so it goes on to
    // the sprite and the collider.
    if (!canvas || !canvas->FrameOf(o->transform(), frame)) return std::nullopt;
    const engine::UiRect& r = frame.rect;
    // All four corners are needed because the transform to the canvas may turn or mirror the
    // widget; the result is the upright box around them.
    Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height},
                          {r.x + r.width, r.y + r.height}};
    Vector2 first = canvas->CanvasToScreen(frame.toCanvas.Apply(corners[0]));
    // Starts as a single point at the first corner. Starting from a default Rect would pull the
    // screen's origin into every result.
    Rect out{first.x, first.y, first.x, first.y};
    for (Vector2 c : corners) out = out.Grow(canvas->CanvasToScreen(frame.toCanvas.Apply(c)));
    return out;
}

std::optional<Rect> SpriteRect(const engine::SpriteRenderer& sprite) {
    engine::Vector3 at = sprite.transform()->position();
    engine::Vector3 scale = sprite.transform()->lossyScale();
    Vector2 half = sprite.DrawSize() * 0.5f;
    // A mirrored sprite has a negative scale, which would swap min and max. A draw size of 2 by 1
    // at scale (-1.5, 1) gives half sizes of 1.5 and 0.5.
    half = {half.x * std::abs(scale.x), half.y * std::abs(scale.y)};
    return FromWorld({at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y});
}

std::optional<Rect> ColliderRect(const engine::Collider2D& collider) {
    engine::Shape2D shape = collider.WorldShape();
    if (shape.kind == engine::Shape2D::None) return std::nullopt;
    return FromWorld(shape.min, shape.max);
}

// Where an object is drawn: its widget, else its picture, else its collider.
std::optional<Rect> RectOf(const GameObject* o) {
    if (!o) return std::nullopt;
    if (auto r = WidgetRect(o)) return r;
    if (auto* s = o->GetComponent<engine::SpriteRenderer>(); s && s->enabled()) return SpriteRect(*s);
    if (auto* c = o->GetComponent<engine::Collider2D>(); c && c->enabled()) return ColliderRect(*c);
    return std::nullopt;
}

// The world x range the main camera shows, and its screen-space centre height.
bool ViewX(float& left, float& right) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // Half the visible width lies on either side of the camera: at x 3 with 8 units visible, the
    // range is -1 to 7.
    float half = camera->VisibleSize().x * 0.5f;
    float x = camera->transform()->position().x;
    left = x - half;
    right = x + half;
    return true;
}

// The screen less the HUD's bars: the bands its shown top- and bottom-anchored pieces cover.
Rect SafeArea() {
    Rect safe = ScreenRect();
    HUDPanelController* hud = HUDPanelController::Instance();
    if (!hud || !Shown(hud->gameObject())) return safe;
    // Only the HUD's direct children are measured, each by its own widget rectangle.
    for (auto& child : hud->gameObject()->children()) {
        if (!Shown(child.get())) continue;
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // Both anchors must sit on the same edge. A piece stretched from bottom to top matches
        // neither test and is skipped, otherwise a full-screen layer would use up the whole safe
        // area.
        bool top = rect->anchorMin.y >= 1 && rect->anchorMax.y >= 1;
        bool bottom = rect->anchorMin.y <= 0 && rect->anchorMax.y <= 0;
        if (!top && !bottom) continue;
        auto r = WidgetRect(child.get());
        if (!r) continue;
        // Each piece can only shrink the area. On a screen 1920 high, a top piece whose lower edge
        // is at 1770 brings y1 down to 1770, and a bottom piece reaching up to 200 lifts y0 to
        // 200.
        if (top) safe.y1 = std::min(safe.y1, r->y0);
        if (bottom) safe.y0 = std::max(safe.y0, r->y1);
    }
    return safe;
}

// The shown mini-game boards: they are built in the house (under a level or the camera).
void CollectBoards(GameObject* o, std::vector<GameObject*>& boards) {
    // A hidden object ends the search of its whole branch.
    if (!Shown(o)) return;
    for (auto& c : o->components()) {
        engine::Component* k = c.get();
        if ((dynamic_cast<PikachuGameplay*>(k) || dynamic_cast<Match2Gameplay*>(k) ||
             dynamic_cast<ConnectGameplay*>(k) || dynamic_cast<MarshmallowGameplay*>(k)) &&
            k->isActiveAndEnabled()) {
            boards.push_back(o);
            return;  // a board holds no other board
        }
    }
    for (auto& child : o->children()) CollectBoards(child.get(), boards);
}

std::vector<GameObject*> ShownBoards() {
    std::vector<GameObject*> boards;
    LevelManager* lm = LevelManager::Existing();
    // Climbs from the level manager to the topmost parent, so that the search covers boards
    // anywhere in that tree.
    GameObject* house = lm ? lm->gameObject() : nullptr;
    while (house && house->parentObject()) house = house->parentObject();
    if (house) CollectBoards(house, boards);
    return boards;
}

// The story chapter being played: its controller sits on the level's content object.
LevelBase* ChapterOf(const GameObject* level) {
    if (!level) return nullptr;
    if (auto* own = level->GetComponent<LevelBase>()) return own;
    // Looks one level down only. A null result means the level is no story chapter, which
    // CheckRoom uses to recognise puzzles that fill the view themselves.
    for (auto& child : level->children())
        if (auto* c = child->GetComponent<LevelBase>()) return c;
    return nullptr;
}

std::string Where(const std::string& what, const GameObject* o, const std::optional<Rect>& r) {
    return what + " '" + engine::Finger::PathOf(o) + "'" + (r ? " at " + Describe(*r) : "");
}

// ---- the checks: each gives the failure of this frame, or nothing ----

std::optional<std::string> CheckBubble() {
    BubbleController* bubbles = BubbleController::IsNull() ? nullptr : BubbleController::Instance();
    if (!bubbles || bubbles->curentType == BubbleType::None) return std::nullopt;
    auto shown = bubbles->bubbles.find(bubbles->curentType);
    // A bubble type with no entry, or one whose object is hidden, has nothing on screen to check.
    if (shown == bubbles->bubbles.end() || !Shown(shown->second.Get())) return std::nullopt;
    GameObject* bubble = shown->second.Get();
    // The bubble's picture is its first drawn piece.
    const GameObject* drawn = bubble;
    // When the bubble's root draws nothing itself, the first graphic below it stands for the whole
    // bubble.
    if (!bubble->GetComponent<engine::Graphic>())
        for (auto* g : bubble->GetComponentsInChildren<engine::Graphic>(false)) {
            drawn = g->gameObject();
            break;
        }
    auto r = RectOf(drawn);
    if (r && !r->Inside(ScreenRect())) return Where("the bubble", drawn, r) + " leaves the screen";
    LevelManager* lm = LevelManager::Existing();
    GameObject* speaker = nullptr;
    // The MC speaks his own bubble type; for any other type, or when there is no MC, the story's
    // cat is taken as the speaker.
    if (bubbles->curentType == BubbleType::MCBubble && lm && lm->mcController)
        speaker = lm->mcController->gameObject();
    else if (MCCatController* cat = chapter::StoryCat())
        speaker = cat->gameObject();
    float left = 0, right = 0;
    // Only the horizontal position counts here, and only the speaker's origin, not the full width
    // of the body.
    if (Shown(speaker) && ViewX(left, right)) {
        float x = speaker->transform()->position().x;
        if (x < left || x > right) {
            // Min and max are the same point, so the message gives a position rather than an
            // extent.
            auto s = FromWorld({x, speaker->transform()->position().y},
                               {x, speaker->transform()->position().y});
            return Where("the speaker", speaker, s) + " of the bubble is out of the view";
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckBoards(const std::vector<GameObject*>& boards) {
    if (boards.empty()) return std::nullopt;
    // Worked out once, since the HUD's bars are the same for every board in this frame.
    Rect safe = SafeArea();
    for (GameObject* board : boards) {
        // Colliders come before pictures, so a piece that cannot be reached is reported ahead of
        // one that merely looks cut off. The first failure found ends the check.
        for (auto* c : board->GetComponentsInChildren<engine::Collider2D>(false)) {
            if (!c->isActiveAndEnabled()) continue;
            auto r = ColliderRect(*c);
            if (r && !r->Inside(safe))
                return Where("the board's piece", c->gameObject(), r) + " is outside the safe area " +
                       Describe(safe);
        }
        Rect screen = ScreenRect();
        for (auto* s : board->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
            // Nearly transparent sprites are skipped because the player cannot see them.
            if (!s->isActiveAndEnabled() || s->color.a <= 0.01f) continue;
            auto r = SpriteRect(*s);
            // A backdrop wider or taller than the screen is meant to run past its edges.
            if (r && (r->x1 - r->x0 >= screen.x1 || r->y1 - r->y0 >= screen.y1)) continue;
            if (r && !r->Inside(safe))
                return Where("the board's picture", s->gameObject(), r) +
                       " is outside the safe area " + Describe(safe);
        }
    }
    return std::nullopt;
}

// A stain the chapter waits to see mopped: a finger must reach all of it.
std::optional<std::string> CheckStain() {
    LevelManager* lm = LevelManager::Existing();
    LevelBase* level = lm && lm->currentLevel ? ChapterOf(lm->currentLevel.Get()) : nullptr;
    engine::DestructibleSprite* stain = level ? level->destructible.Get() : nullptr;
    // Applies only while the chapter is playable and some of the stain is left; below 0.0001 of
    // remaining alpha it counts as mopped.
    if (!level || !level->isPlayable || !stain || !Shown(stain->gameObject()) ||
        stain->RemainingAlpha() < 0.0001f)
        return std::nullopt;
    engine::Vector3 at = stain->transform()->position();
    Vector2 half = stain->DrawSize() * 0.5f;
    auto r = FromWorld({at.x - half.x, at.y - half.y}, {at.x + half.x, at.y + half.y});
    // Measured against the whole screen, not the safe area that boards have to keep to.
    if (r && !r->Inside(ScreenRect()))
        return Where("the stain to mop", stain->gameObject(), r) + " leaves the screen";
    return std::nullopt;
}

std::optional<std::string> CheckAwaited() {
    // A stain off the screen is reported first, and the awaited tap is then not looked at in this
    // frame.
    if (auto stain = CheckStain()) return stain;
    const chapter::AwaitedTap& awaited = chapter::LastAwaitedTap();
    // A tap counts as awaited if it was asked about in this frame or the one before: at frame 100,
    // records from 99 and 100 are taken and one from 98 is stale.
    GameObject* target = awaited.target.Get();
    // Asked about in this frame's update: the script is waiting on it now.
    if (!Shown(target) || awaited.frame < engine::Time::frameCount() - 1) target = nullptr;
    BubbleController* bubbles = BubbleController::IsNull() ? nullptr : BubbleController::Instance();
    // With no awaited tap, a find-cat bubble whose text is fully out waits on its own button
    // instead.
    if (!target && bubbles && bubbles->curentType == BubbleType::FindCatBubble && bubbles->fullText &&
        Shown(bubbles->findCatButton.Get()))
        target = bubbles->findCatButton.Get();
    if (!target) return std::nullopt;
    GameObject* pressed = target;
    // A target with neither widget nor collider cannot be hit itself, so its first enabled child
    // collider is pressed in its place.
    if (!pressed->GetComponent<engine::Graphic>() && !pressed->GetComponent<engine::Collider2D>())
        for (auto* c : target->GetComponentsInChildren<engine::Collider2D>(false))
            if (c->isActiveAndEnabled()) {
                pressed = c->gameObject();
                break;
            }
    auto point = HeadlessHost::ScreenPointOf(pressed);
    if (!point) return std::nullopt;
    // An empty answer means the press would work; anything else is the reason it would not.
    std::string why = engine::Finger::WhyNotPressable(pressed, *point);
    // Input held back for a moment (a fade) is no framing fault.
    if (why.empty() || why.find("input is blocked") != std::string::npos) return std::nullopt;
    return "what the step waits for cannot be pressed: " + why +
           (RectOf(pressed) ? " (drawn at " + Describe(*RectOf(pressed)) + ")" : "");
}

// A chapter that blanks the room on purpose shows pictures of its own over most of the screen
// (chapter 1's opening pictures).
bool LevelFillsTheView(const GameObject* level) {
    if (!Shown(level)) return false;
    Rect screen = ScreenRect();
    float area = (screen.x1 - screen.x0) * (screen.y1 - screen.y0);
    for (auto* s : level->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        // A sprite at half opacity or less does not hide the missing room, so it does not count.
        if (!s->isActiveAndEnabled() || s->color.a <= 0.5f) continue;
        auto r = SpriteRect(*s);
        if (!r) continue;
        // Width and height of the overlap between sprite and screen. Either is negative when they
        // do not meet, so both are tested before multiplying: two negatives would give a positive
        // area.
        float w = std::min(r->x1, screen.x1) - std::max(r->x0, screen.x0);
        float h = std::min(r->y1, screen.y1) - std::max(r->y0, screen.y0);
        // One sprite has to cover half the screen alone, since areas are not added up. On
        // 1080x1920 that is 1036800 pixels, for example 1080 by 960.
        if (w > 0 && h > 0 && w * h >= area * 0.5f) return true;
    }
    return false;
}

std::optional<std::string> CheckRoom(const std::vector<GameObject*>& boards) {
    LevelManager* lm = LevelManager::Existing();
    if (!lm) return std::nullopt;
    // A trick puzzle or board on display fills the view itself.
    if (lm->currentLevel && Shown(lm->currentLevel.Get()) && !ChapterOf(lm->currentLevel.Get()))
        return std::nullopt;
    GameObject* room = nullptr;
    // If more than one room is shown, the last in this order wins, so the bedroom goes before the
    // living room and the garden.
    for (HousePosition p : {HousePosition::Garden, HousePosition::LivingRoom, HousePosition::BedRoom})
        if (GameObject* o = lm->RoomObject(p); Shown(o)) room = o;
    if (!room) {
        // With no room shown, a board or a large enough picture of the level's own has to take its
        // place.
        if (!boards.empty() || LevelFillsTheView(lm->currentLevel.Get())) return std::nullopt;
        return std::string("no room is shown and nothing stands in for it");
    }
    float left = 0, right = 0;
    if (!ViewX(left, right)) return std::nullopt;
    GameObject* leftEdge = nullptr;
    GameObject* rightEdge = nullptr;
    for (auto& child : room->children()) {
        if (child->name == "LeftEdge") leftEdge = child.get();
        if (child->name == "RightEdge") rightEdge = child.get();
    }
    // A room without both edge markers has no known extent, and a shown board has its own check,
    // so the view's sides are not judged in either case.
    if (!leftEdge || !rightEdge || !boards.empty()) return std::nullopt;
    float l = leftEdge->transform()->position().x, r = rightEdge->transform()->position().x;
    // A little of the next room's wall at an edge is the house; a screen's worth is not.
    constexpr float kSlack = 0.3f;
    // With edges at -5 and 5, a view starting at -5.2 passes and one starting at -5.4 fails.
    if (left < l - kSlack || right > r + kSlack) {
        char text[160];
        std::snprintf(text, sizeof text, "the view x %.1f..%.1f leaves the room '%s' (x %.1f..%.1f)",
                      left, right, room->name.c_str(), l, r);
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<std::string> CheckMC(std::optional<engine::Vector3>& last) {
    LevelManager* lm = LevelManager::Existing();
    MCController* mc = lm ? lm->mcController.Get() : nullptr;
    std::optional<engine::Vector3> before = last;
    // Stored before any early return, so that the next call compares with the frame just before
    // it. It is cleared when there is no MC, and a new one is not measured against an old
    // position.
    last = mc ? std::optional(mc->transform()->position()) : std::nullopt;
    if (!lm || !lm->isGameplaying || !lm->currentLevel) return std::nullopt;
    LevelBase* level = ChapterOf(lm->currentLevel.Get());
    if (!level || !mc || !Shown(mc->gameObject()) || mc->walking) return std::nullopt;
    // On his way somewhere (a step may walk him off on purpose): only where he stops counts.
    if (before && engine::Vector3::Distance(*before, *last) > 1e-4f) return std::nullopt;
    // Standing by (idle at a door before he walks in) is no act; his speaking is the bubble's
    // check. What he acts out (thinking, a dance, a scan...) must be seen.
    std::string act = mc->mcAnimation ? mc->mcAnimation->AnimationName(0) : "";
    // An empty name, standing and moving animations are let through; any other animation name
    // counts as an act the player should see.
    if (act.empty() || act == "Idle" || act == "Walk" || act == "Run") return std::nullopt;
    float left = 0, right = 0;
    if (!ViewX(left, right)) return std::nullopt;
    engine::Vector3 at = mc->transform()->position();
    // His body, not just his feet: half a shoulder's width inside either edge.
    constexpr float kHalfBody = 0.4f;
    // In a view from -4 to 4, an MC standing at 3.7 fails because his side reaches 4.1.
    if (at.x - kHalfBody < left || at.x + kHalfBody > right) {
        // The box is for the message only: 0.8 units wide and 2.5 high, measured up from his
        // position.
        auto r = FromWorld({at.x - kHalfBody, at.y}, {at.x + kHalfBody, at.y + 2.5f});
        return Where("the MC", mc->gameObject(), r) + " acts \"" + act + "\" out of the view";
    }
    return std::nullopt;
}

// A scripted walk that takes the MC through rooms not on display: on his way in a chapter, out
// of the view and past the shown room's walls for longer than a walk out through a door takes.
std::optional<std::string> CheckMCAway(const std::optional<engine::Vector3>& before,
                                       const std::optional<engine::Vector3>& now, int& frames) {
    constexpr int kDoorwayFrames = 45;  // three quarters of a second
    LevelManager* lm = LevelManager::Existing();
    MCController* mc = lm ? lm->mcController.Get() : nullptr;
    bool away = false;
    float left = 0, right = 0;
    // Needs two known positions that differ, so an MC who stands still is never counted as away
    // here.
    if (lm && lm->isGameplaying && lm->currentLevel && ChapterOf(lm->currentLevel.Get()) && mc &&
        Shown(mc->gameObject()) && before && now &&
        engine::Vector3::Distance(*before, *now) > 1e-4f && ViewX(left, right)) {
        GameObject* room = nullptr;
        for (HousePosition p :
             {HousePosition::Garden, HousePosition::LivingRoom, HousePosition::BedRoom})
            if (GameObject* o = lm->RoomObject(p); Shown(o)) room = o;
        float half = room_layout::ROOM_WIDTH * 0.5f;
        float x = now->x;
        // Both conditions must hold. Out of view but inside the shown room, or past its wall but
        // still in view, does not count.
        away = room && (x < left || x > right) &&
               (x < room->transform()->position().x - half ||
                x > room->transform()->position().x + half);
    }
    // A single frame that is not away starts the count again. The counter belongs to the caller
    // and has to live on between frames.
    frames = away ? frames + 1 : 0;
    if (frames < kDoorwayFrames) return std::nullopt;
    // Reaching this point means the current frame was away, so mc and now are both known to be
    // set.
    auto r = FromWorld({now->x - 0.4f, now->y}, {now->x + 0.4f, now->y + 2.5f});
    return Where("the MC", mc->gameObject(), r) + " walks on out of the view, past the shown room";
}

std::string Context() {
    std::string where = "in the house";
    LevelManager* lm = LevelManager::Existing();
    // Step -1 stands for no chapter: either no level is loaded or the level has no chapter
    // controller.
    int step = -1;
    if (lm && lm->currentLevel) {
        where = lm->currentLevel->name;
        if (LevelBase* level = ChapterOf(lm->currentLevel.Get()))
            step = level->stepIndex;
    }
    char text[160];
    std::snprintf(text, sizeof text, "%s, step %d, game time %.2f s", where.c_str(), step,
                  engine::Time::time());
    return text;
}

}  // namespace

namespace {
// Function-local statics are created on first use, so the setters work however early they are
// called.
std::vector<std::vector<std::string>>& Waivers() {
    static std::vector<std::vector<std::string>> waivers;
    return waivers;
}
std::function<void(const std::string&)>& OnBreach() {
    static std::function<void(const std::string&)> onBreach;
    return onBreach;
}
}  // namespace

// Replaces the previous callback; an empty function turns the notice off.
void FramingWatcher::SetOnBreach(std::function<void(const std::string&)> onBreach) {
    OnBreach() = std::move(onBreach);
}

void FramingWatcher::SetWaivers(std::vector<std::vector<std::string>> waivers) {
    Waivers() = std::move(waivers);
}

bool FramingWatcher::LoadWaivers(const std::string& path) {
    std::ifstream in(path);
    // An unreadable file returns before SetWaivers, so the waivers already in force stay.
    if (!in) {
        engine::Debug::LogError("framing watcher: cannot read the waivers in " + path);
        return false;
    }
    std::vector<std::vector<std::string>> waivers;
    for (std::string line; std::getline(in, line);) {
        // Everything from a # on is dropped. The line "the bubble | chapter 3 # later" gives the
        // pieces "the bubble" and "chapter 3".
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> pieces;
        size_t from = 0;
        for (;;) {
            size_t bar = line.find(" | ", from);
            std::string piece = line.substr(from, bar == std::string::npos ? bar : bar - from);
            // Trims spaces only. A piece made of nothing but spaces becomes empty here and is not
            // kept.
            piece.erase(0, piece.find_first_not_of(' '));
            piece.erase(piece.find_last_not_of(' ') + 1);
            if (!piece.empty()) pieces.push_back(piece);
            if (bar == std::string::npos) break;
            from = bar + 3;
        }
        // Blank and comment-only lines add no entry.
        if (!pieces.empty()) waivers.push_back(std::move(pieces));
    }
    SetWaivers(std::move(waivers));
    return true;
}

bool FramingWatcher::Waived(const std::string& breach) {
    for (const auto& pieces : Waivers()) {
        // Every piece of an entry must occur somewhere in the breach text, in any order and with
        // matching case. An entry without pieces starts out false, otherwise it would waive
        // everything.
        bool all = !pieces.empty();
        for (const std::string& piece : pieces) all = all && breach.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

void FramingWatcher::Note(Streak& streak, const std::optional<std::string>& failure) {
    // One good frame ends the streak, so a fault that comes and goes has to last the full grace
    // period again.
    if (!failure) {
        streak = {};
        return;
    }
    // The text is fixed on the first failing frame, so the step and time it names are those at
    // which the fault began, not those at which it was reported.
    if (streak.frames++ == 0) streak.first = "framing: " + Context() + ": " + *failure;
    // Tested for equality, so a streak is handled once, on the frame its count reaches
    // kGraceFrames, however long it goes on.
    if (streak.frames != kGraceFrames) return;
    // A waived fault is kept for the summary but neither becomes a breach nor reaches the
    // callback.
    if (Waived(streak.first)) {
        waived_.push_back(streak.first);
        return;
    }
    if (!breach_) breach_ = streak.first;
    breaches_.push_back(streak.first);
    if (OnBreach()) OnBreach()(streak.first);
}

void FramingWatcher::Check() {
    // After the loading scene: once the house and its camera are there.
    if (!LevelManager::Existing() || !engine::Camera::main()) return;
    ++frames_;
    Note(bubble_, CheckBubble());
    // Gathered once, because both the board check and the room check need it.
    std::vector<GameObject*> boards = ShownBoards();
    Note(board_, CheckBoards(boards));
    Note(awaited_, CheckAwaited());
    Note(room_, CheckRoom(boards));
    // CheckMC overwrites mcAt_ with the current position, so the old one is copied first;
    // CheckMCAway needs both to tell whether he moved.
    std::optional<engine::Vector3> before = mcAt_;
    Note(mc_, CheckMC(mcAt_));
    // Two delays follow each other here: the check first fails on the 45th away frame, and only
    // then does the grace period of Note begin to count.
    Note(away_, CheckMCAway(before, mcAt_, awayFrames_));
}

std::string FramingWatcher::Summary() const {
    return "framing watcher: " + std::to_string(frames_) + " frames checked, " +
           (breach_ ? std::to_string(breaches_.size()) + " breach(es), the first: " + *breach_
                    : std::string("no breach")) +
           (waived_.empty() ? "" : " (" + std::to_string(waived_.size()) + " waived, awaiting their mend)");
}

}  // namespace app
