// The component that plays and draws a skeleton in the world. Each Update advances its animation
// state by scaled game time (times `timeScale`), poses the skeleton and so moves the images of
// its slots; the render subsystem draws them in slot order at the component's sorting layer and
// order.
//
// In a prefab:
//   {"type": "SkeletonAnimation", "skeletonData": "Skeletons/Sample/sample",
//    "initialSkinName": "Cat", "animationName": "Idle", "loop": true, "timeScale": 1,
//    "sortingLayer": 0, "sortingOrder": 10, "color": "#FFFFFF"}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/alpha_target.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/skeleton.h"
#include "platform/skeleton_state.h"

namespace engine {

// One image of a posed skeleton, placed in the world.
struct SkeletonDrawable {
    const SlotData* slot = nullptr;
    const AttachmentData* attachment = nullptr;
    // Maps the image's unit square (centred on the origin, x right, y up) into world space, so
    // its columns carry the drawn size, turn and any mirroring.
    Matrix4 world;
    int drawOrder = 0;  // back to front
    Color color;        // slot, attachment and component colours multiplied

    const std::string& imagePath() const { return attachment->image.path; }
    Vector3 Center() const { return world.MultiplyPoint({0, 0, 0}); }
};

class SkeletonAnimation : public Component, public Renderable, public AlphaTarget {
public:
    // Resource path of the skeleton file ("Skeletons/Sample/sample").
    std::string skeletonData;
    std::string initialSkinName;
    // Played on track 0 when the component starts up.
    std::string animationName;
    bool loop = true;
    float timeScale = 1;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Color color;

    // Loads the skeleton data, wears the initial skin and starts the initial animation. Runs at
    // Awake and on first use; again only when `skeletonData` changed or `overwrite` is set.
    void Initialize(bool overwrite = false);
    bool valid() const { return skeleton_ && !skeleton_->data().empty(); }

    Skeleton& skeleton();
    AnimationState& state();
    // The animation playing on a track, or "".
    std::string AnimationName(int track = 0);
    // Poses the skeleton from the state now, without advancing time.
    void ApplyPose();

    // Every shown image in draw order, placed in the world.
    std::vector<SkeletonDrawable> CollectDrawables();
    void CollectDrawables(std::vector<SkeletonDrawable>& out);

    void Awake() override { Initialize(); }
    void Update() override;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    int RenderSortingLayer() const override { return sortingLayer; }
    int RenderSortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& context) override;
    // Asks for the rasters of every shown part in its pose now, so a skeleton's parts are made
    // on the workers together rather than one after another as they are drawn.
    void PrepareRasters(TextureCache& textures, const View& view, bool shown) override;

private:
    std::string loadedPath_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<SkeletonDrawable> scratch_;
    // Per slot: the last drawn pixel size and how many frames it has held, so SVG parts that
    // change size are drawn from a cached raster until they settle.
    std::vector<LookTracker> looks_;  // one per slot
};

}  // namespace engine
