/*
 * Binds a puzzle's box counts and start contents from JSON, with a codec that turns each box
 * object into its list of kinds and fails on a non-object or a missing "box" key.
 */
#include "minigames/marshmallow/marshmallow_level_data.h"

#include "platform/prefab_fields.h"

namespace engine {

// {"box": ["Mint", "Lemon"]}
template <>
struct FieldCodec<MarshmallowBoxData> {
    static bool Read(const nlohmann::json& j, MarshmallowBoxData& out, BindContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected {\"box\": [kinds from the bottom up]}");
        auto it = j.find("box");
        if (it == j.end()) return ctx.Fail("expected {\"box\": [kinds from the bottom up]}");
        std::string base = ctx.pointer;
        // Lengthened while the list is read, so that an error inside it is located under "box",
        // then put back whether or not the read succeeded.
        ctx.pointer = base + "/box";
        bool ok = FieldCodec<std::vector<std::string>>::Read(*it, out.box, ctx);
        ctx.pointer = base;
        return ok;
    }
};

}  // namespace engine

WH_REGISTER_COMPONENT(MarshmallowLevelData, f) {
    f.Field("emptyBox", &MarshmallowLevelData::emptyBox);
    f.Field("fillBox", &MarshmallowLevelData::fillBox);
    f.Field("totalBox", &MarshmallowLevelData::totalBox);
    f.Field("boxes", &MarshmallowLevelData::boxes);
}
