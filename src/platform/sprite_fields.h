// Field binding for sprites: "sprite": "Textures/Fixture/cat" in prefabs. Include only in the
// .cpp files that register components with sprite fields.
#pragma once

#include "platform/prefab_fields.h"
#include "platform/sprite.h"

namespace engine {

template <>
struct FieldCodec<SpriteRef> {
    static bool Read(const nlohmann::json& j, SpriteRef& out, BindContext& ctx);
};

}  // namespace engine
