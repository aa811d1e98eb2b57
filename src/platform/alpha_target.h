// What an alpha fade can drive: anything drawn with an opacity (sprites, interface images,
// texts). Fades hold their target as a scene object, so implementers should be components.
#pragma once

namespace engine {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;
    // Opacity from 0 (invisible) to 1 (opaque).
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
