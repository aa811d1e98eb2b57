#include "platform/skeleton_animation.h"

#include <cmath>

#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/world.h"

namespace engine {

void SkeletonAnimation::Initialize(bool overwrite) {
    if (skeleton_ && !overwrite && loadedPath_ == skeletonData) return;
    loadedPath_ = skeletonData;
    std::shared_ptr<const SkeletonData> data;
    // Added by code, the data path may come after Awake; the next use loads it then.
    if (skeletonData.empty())
        data = std::make_shared<SkeletonData>();
    else
        data = SkeletonData::Load(skeletonData);
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    looks_.assign(skeleton_->slots().size(), LookTracker{});
    if (data->empty()) return;  // already logged by the loader
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
    ApplyPose();
}

Skeleton& SkeletonAnimation::skeleton() {
    Initialize();
    return *skeleton_;
}

AnimationState& SkeletonAnimation::state() {
    Initialize();
    return *state_;
}

std::string SkeletonAnimation::AnimationName(int track) {
    return state().CurrentAnimationName(track);
}

void SkeletonAnimation::ApplyPose() {
    Initialize();
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
    Initialize();
    state_->Update(Time::deltaTime() * timeScale);
    ApplyPose();
}

void SkeletonAnimation::CollectDrawables(std::vector<SkeletonDrawable>& out) {
    out.clear();
    Initialize();
    Matrix4 object = transform()->localToWorldMatrix();
    for (const Slot& slot : skeleton_->slots()) {
        const AttachmentData* a = skeleton_->ShownAttachment(slot);
        if (!a) continue;
        Vector2 size = a->DrawSize();
        if (size.x <= 0 || size.y <= 0) continue;
        // Unit square -> image at its size with the pivot at the origin -> turned and placed at
        // the offset in the bone's space -> bone -> object.
        Vector2 pivot{(a->pivot.x - 0.5f) * size.x, (a->pivot.y - 0.5f) * size.y};
        BoneMatrix image{size.x, 0, 0, size.y, -pivot.x, -pivot.y};
        BoneMatrix local =
            BoneMatrix::FromLocal(a->offset.x, a->offset.y, a->rotation, 1, 1) * image;
        SkeletonDrawable d;
        d.slot = &slot.data();
        d.attachment = a;
        d.world = object * (slot.bone().world * local).ToMatrix4();
        // Render also uses this as the slot's index into the size history.
        d.drawOrder = slot.data().index;
        d.color = {slot.color.r * a->color.r * color.r, slot.color.g * a->color.g * color.g,
                   slot.color.b * a->color.b * color.b, slot.color.a * a->color.a * color.a};
        out.push_back(d);
    }
}

std::vector<SkeletonDrawable> SkeletonAnimation::CollectDrawables() {
    std::vector<SkeletonDrawable> out;
    CollectDrawables(out);
    return out;
}

namespace {
// A part as drawn: its size in pixels, its turn and whether it is mirrored.
struct PartPlacement {
    Vector2 pixels;
    float degrees;
    bool mirrored;
};

PartPlacement Place(const SkeletonDrawable& d, const View& view) {
    Vector3 xAxis = d.world.MultiplyVector({1, 0, 0});
    Vector3 yAxis = d.world.MultiplyVector({0, 1, 0});
    // A mirrored placement (a cat facing left) draws the image flipped about its own x axis
    // after turning; shear from uneven parent scales is not drawn.
    return {{Vector2(xAxis).Length() * view.pixelsPerUnit,
             Vector2(yAxis).Length() * view.pixelsPerUnit},
            std::atan2(xAxis.y, xAxis.x) * kRad2Deg,
            Vector2::Cross(xAxis, yAxis) < 0};
}
}  // namespace

void SkeletonAnimation::PrepareRasters(TextureCache& textures, const View& view, bool shown) {
    CollectDrawables(scratch_);
    for (const SkeletonDrawable& d : scratch_) {
        const Sprite* sprite = d.attachment->image.Get();
        if (!sprite || !sprite->isSvg()) continue;
        PartPlacement at = Place(d, view);
        // Faded out is most likely where a fade in starts; the art is made for its end.
        Color tint = d.color;
        bool visible = tint.a > 0 && color.a > 0;
        if (tint.a <= 0) tint.a = 1;
        textures.Request(*sprite, int(std::lround(at.pixels.x)), int(std::lround(at.pixels.y)),
                         RasterLook::Of(tint, false, at.mirrored), shown && visible);
    }
}

void SkeletonAnimation::Render(RenderContext& context) {
    if (color.a <= 0) return;
    CollectDrawables(scratch_);
    const View& view = context.view();
    for (const SkeletonDrawable& d : scratch_) {
        const Sprite* sprite = d.attachment->image.Get();
        if (!sprite || d.color.a <= 0) continue;
        auto [pixels, degrees, mirrored] = Place(d, view);
        size_t i = size_t(d.drawOrder);
        bool changing = i < looks_.size() ? looks_[i].Changing(pixels, d.color, false, mirrored)
                                          : true;
        context.DrawSprite(*sprite, view.WorldToPixel(d.Center()), pixels, degrees, false, mirrored,
                           d.color, changing);
    }
}

// These strings are the keys that prefabs use, so renaming one breaks the prefabs that set it.
WH_REGISTER_COMPONENT(SkeletonAnimation, f) {
    f.Field("skeletonData", &SkeletonAnimation::skeletonData)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("sortingLayer", &SkeletonAnimation::sortingLayer)
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder)
        .Field("color", &SkeletonAnimation::color);
}

}  // namespace engine
