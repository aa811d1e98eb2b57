/*
 * Turns JSON object nodes into live GameObject trees, for prefabs, scene files, in-memory nodes
 * and clones. Each tree gets a TreeBuilder of its own, which creates objects from the top down,
 * fills in their fields, components and children, and then runs the reference lookups that the
 * field codecs put off. Activation is suspended meanwhile, so that a failed tree can be discarded
 * before it wakes. The builder's BindContext carries the current source and JSON pointer and keeps
 * the first error for the log. A BuiltFrom component records the node behind an object, which is
 * where cloning starts.
 */
#include "platform/prefab.h"

#include <nlohmann/json.hpp>

#include "platform/json_util.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/resources.h"
#include "platform/world.h"

namespace engine {

namespace {
using nlohmann::json;

// Remembers which content node built an object, so that copies can be built the same way.
struct BuiltFrom final : Component {
    // Owns the JSON that `node` points into, so the raw pointer stays good while this component
    // lives, even if the Prefab has been dropped.
    std::shared_ptr<const json> document;
    const json* node = nullptr;
    std::string source;
};

// Keys that are absent leave the transform as it is. A node that nests a prefab can therefore move
// it without repeating its scale.
bool ReadTransform(const json& node, Transform& t, BindContext& ctx) {
    std::string base = ctx.pointer;
    auto vec = [&](const char* key, Vector3& out, bool uniformAllowed) {
        auto it = node.find(key);
        if (it == node.end()) return true;
        ctx.pointer = base + "/" + key;
        // The number shorthand: "scale": 2 gives (2, 2, 2), while "rotation": 90 gives (0, 0, 90).
        if (it->is_number()) {
            float v = it->get<float>();
            if (uniformAllowed) out = {v, v, v};
            else out = {0, 0, v};  // a single rotation number turns about z
            return true;
        }
        return FieldCodec<Vector3>::Read(*it, out, ctx);
    };
    bool ok = vec("position", t.localPosition, false) && vec("rotation", t.localEulerAngles, false) &&
              vec("scale", t.localScale, true);
    if (ok) {
        if (auto it = node.find("position"); it != node.end() && it->is_number())
            return ctx.Fail("expected [x, y] or [x, y, z]");
    }
    ctx.pointer = base;
    return ok;
}

// One builder serves one Build: the deferred list, the first error and firstCreated_ are not reset
// between trees.
class TreeBuilder {
public:
    TreeBuilder(std::string source, std::shared_ptr<const json> document)
        : document_(std::move(document)) {
        ctx_.source = std::move(source);
    }

    GameObject* Build(const json& node, Transform* parent, const std::string& pointer) {
        World& world = World::Current();
        // Objects must not wake while fields are half set or references are still unresolved.
        world.SuspendActivation();
        GameObject* root = BuildNode(node, parent, pointer, 0, nullptr, document_);
        bool ok = root != nullptr;
        // Lookups wait until the last node exists, since a reference may be read before its target
        // is created. They write through the addresses of component fields and of ctx_, so they
        // have to run inside this call.
        for (size_t i = 0; ok && i < ctx_.deferred.size(); ++i) ok = ctx_.deferred[i]();
        world.ResumeActivation();
        if (!ok) {
            Debug::LogError(ctx_.error);
            // Later objects are created beneath firstCreated_, so it stands for the whole tree. It
            // is null when the build failed before creating anything.
            if (firstCreated_) world.DiscardUnawakened(firstCreated_);
            return nullptr;
        }
        world.RefreshActivation(root);
        return root;
    }

private:
    // `scope` is the root of the prefab this node belongs to; nullptr makes the node one.
    GameObject* BuildNode(const json& node, Transform* parent, const std::string& pointer, int depth,
                          GameObject* scope, const std::shared_ptr<const json>& doc) {
        ctx_.pointer = pointer;
        if (depth > 64) { ctx_.Fail("objects nested too deeply"); return nullptr; }
        if (!node.is_object()) { ctx_.Fail("expected an object node"); return nullptr; }
        GameObject* go = nullptr;
        // A node with "prefab" is built in two passes over the same object: first the nested root,
        // then this node's own fields through Fill below. {"prefab": "Prefabs/Cat", "name": "Tom"}
        // thus gives the cat with its name replaced.
        if (auto p = node.find("prefab"); p != node.end()) {
            ctx_.pointer = pointer + "/prefab";
            if (!p->is_string()) { ctx_.Fail("expected a prefab path"); return nullptr; }
            auto nested = Resources::LoadPrefab(p->get<std::string>());
            if (!nested) { ctx_.Fail("missing prefab '" + p->get<std::string>() + "'"); return nullptr; }
            // Counts the prefabs open on the current recursion path, not those in the tree, so
            // siblings don't add up. A prefab that includes itself is stopped at the latest when a
            // seventeenth would open.
            if (nesting_ >= 16) { ctx_.Fail("prefabs nested in themselves"); return nullptr; }
            std::string outerSource = ctx_.source;
            ctx_.source = nested->path();
            ++nesting_;
            // Passing no scope makes the nested root its own scope, so references inside that
            // prefab start from its root. The pointer restarts at "" because messages now refer to
            // the nested file.
            go = BuildNode(nested->root(), parent, "", depth + 1, nullptr, nested->shared());
            --nesting_;
            if (!go) return nullptr;
            // Must come before Fill, which reads this node's fields from the outer document and
            // stores the source in BuiltFrom.
            ctx_.source = outerSource;
        } else {
            go = GameObject::Create("GameObject", parent);
            if (!firstCreated_) firstCreated_ = go;
        }
        // A nesting node inside a larger tree keeps the outer scope: references among its own
        // fields start from the outer prefab's root.
        if (!scope) scope = go;
        if (!Fill(node, go, pointer, depth, scope, doc)) return nullptr;
        return go;
    }

    bool Fill(const json& node, GameObject* go, const std::string& pointer, int depth, GameObject* scope,
              const std::shared_ptr<const json>& doc) {
        ctx_.pointer = pointer;
        if (auto n = node.find("name"); n != node.end()) {
            ctx_.pointer = pointer + "/name";
            if (!n->is_string()) return ctx_.Fail("expected a string");
            go->name = n->get<std::string>();
        }
        if (auto tg = node.find("tag"); tg != node.end()) {
            ctx_.pointer = pointer + "/tag";
            if (!tg->is_string()) return ctx_.Fail("expected a string");
            go->tag = tg->get<std::string>();
        }
        ctx_.pointer = pointer;
        if (!ReadTransform(node, *go->transform(), ctx_)) return false;
        if (auto a = node.find("active"); a != node.end()) {
            ctx_.pointer = pointer + "/active";
            if (!a->is_boolean()) return ctx_.Fail("expected true or false");
            go->SetActive(a->get<bool>());
        }
        // An object that came through a nested prefab already has a record from the inner pass. It
        // is overwritten, so a clone repeats the outer node with its overrides.
        auto* built = go->GetComponent<BuiltFrom>();
        if (!built) built = go->AddComponent<BuiltFrom>();
        built->document = doc;  // the outermost node that built this object wins
        built->node = &node;
        built->source = ctx_.source;

        if (auto cs = node.find("components"); cs != node.end()) {
            ctx_.pointer = pointer + "/components";
            if (!cs->is_array()) return ctx_.Fail("expected a list of components");
            for (size_t i = 0; i < cs->size(); ++i) {
                const json& c = (*cs)[i];
                std::string cp = pointer + "/components/" + std::to_string(i);
                ctx_.pointer = cp;
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return ctx_.Fail("a component needs a \"type\"");
                std::string type = c["type"].get<std::string>();
                const ComponentType* t = ComponentRegistry::Find(type);
                ctx_.pointer = cp + "/type";
                if (!t) return ctx_.Fail("unknown component '" + type + "'");
                Component* comp = go->AddComponentByName(type);
                if (auto e = c.find("enabled"); e != c.end()) {
                    ctx_.pointer = cp + "/enabled";
                    if (!e->is_boolean()) return ctx_.Fail("expected true or false");
                    comp->SetEnabled(e->get<bool>());
                }
                // Bind appends field names to this pointer, and reference fields capture the scope
                // at that moment. Both are set for each component because building other nodes
                // changes them.
                ctx_.pointer = cp;
                ctx_.scope = scope;
                if (!t->bind(*comp, c, ctx_)) return false;
            }
        }
        if (auto ch = node.find("children"); ch != node.end()) {
            ctx_.pointer = pointer + "/children";
            if (!ch->is_array()) return ctx_.Fail("expected a list of children");
            // Children share the scope and document, so a reference in a grandchild is still
            // written from the prefab's root.
            for (size_t i = 0; i < ch->size(); ++i)
                if (!BuildNode((*ch)[i], go->transform(), pointer + "/children/" + std::to_string(i),
                               depth + 1, scope, doc))
                    return false;
        }
        return true;
    }

    std::shared_ptr<const json> document_;
    BindContext ctx_;
    GameObject* firstCreated_ = nullptr;
    int nesting_ = 0;
};

}  // namespace

// `out` needs room for maxCount floats and should hold defaults beforehand, as values not given
// are left alone. For a Vector3, [1, 2] gives (1, 2, 0) and {"y": 5} gives (0, 5, 0). The object
// form has four names, so maxCount may not exceed 4.
bool ReadFloats(const json& j, float* out, int minCount, int maxCount, BindContext& ctx) {
    if (j.is_array() && int(j.size()) >= minCount && int(j.size()) <= maxCount) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Fail("expected numbers");
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        const char* names[] = {"x", "y", "z", "w"};
        for (int i = 0; i < maxCount; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return ctx.Fail("expected numbers");
            out[i] = it->get<float>();
        }
        return true;
    }
    return ctx.Fail("expected a list of " + std::to_string(minCount) +
                    (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
}

bool FieldCodec<Color>::Read(const json& j, Color& out, BindContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned v = 0;
        // Checking the digits first keeps std::stoul from throwing on text that is not a number.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = unsigned(std::stoul(s.substr(1), nullptr, 16));
        // Moves RGB up and adds full alpha, so both lengths unpack alike: "#FF8000" becomes
        // 0xFF8000FF, which is about (1, 0.502, 0, 1).
        if (s.size() == 7) v = (v << 8) | 0xFF;
        out = {float((v >> 24) & 0xFF) / 255, float((v >> 16) & 0xFF) / 255, float((v >> 8) & 0xFF) / 255,
               float(v & 0xFF) / 255};
        return true;
    }
    // The preset alpha of 1 remains when a list has three numbers.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4, ctx)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The path is stored unchecked; whether the prefab exists shows when Load is called.
bool FieldCodec<PrefabRef>::Read(const json& j, PrefabRef& out, BindContext& ctx) {
    if (j.is_null()) { out = {}; return true; }
    if (!j.is_string()) return ctx.Fail("expected a prefab path");
    out.path = j.get<std::string>();
    return true;
}

// Null leaves `path` untouched, so callers look at isNull first. An empty "ref" string is valid
// and is not the same as null.
bool ReadReferencePath(const json& j, std::string& path, bool& isNull, BindContext& ctx) {
    if (j.is_null()) { isNull = true; return true; }
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
        return ctx.Fail("expected a reference {\"ref\": \"path/of/object\"}");
    path = j["ref"].get<std::string>();
    isNull = false;
    return true;
}

std::shared_ptr<const Prefab> PrefabRef::Load() const {
    return path.empty() ? nullptr : Resources::LoadPrefab(path);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    TreeBuilder builder(prefab.path(), prefab.shared());
    return builder.Build(prefab.root(), parent, "");
}

GameObject* Instantiate(const std::shared_ptr<const Prefab>& prefab, Transform* parent) {
    // An empty PrefabRef arrives here as null too, and gets the same message.
    if (!prefab) {
        Debug::LogError("Instantiate: the prefab is missing");
        return nullptr;
    }
    return Instantiate(*prefab, parent);
}

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
    return Instantiate(prefab.Load(), parent);
}

// Runtime changes to the original's components and children are not carried over; its name and
// local transform are copied after the rebuild. The local values are then relative to the new
// parent.
GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    auto* built = original->GetComponent<BuiltFrom>();
    if (!built || !built->node) {
        Debug::LogError("Instantiate: '" + original->name + "' was not built from content");
        return nullptr;
    }
    TreeBuilder builder(built->source, built->document);
    GameObject* copy = builder.Build(*built->node, parent, "");
    if (copy) {
        copy->name = original->name + "(Clone)";
        copy->transform()->localPosition = original->transform()->localPosition;
        copy->transform()->localEulerAngles = original->transform()->localEulerAngles;
        copy->transform()->localScale = original->transform()->localScale;
    }
    return copy;
}

GameObject* InstantiateNode(const json& node, const std::string& source, Transform* parent) {
    // BuiltFrom keeps pointers into the document, so the build uses a shared copy and not the
    // caller's node, which may be gone later.
    auto doc = std::make_shared<const json>(node);
    TreeBuilder builder(source, doc);
    return builder.Build(*doc, parent, "");
}

bool LoadSceneFile(Scene& scene, const std::string& name) {
    auto file = Resources::Locate("Scenes/" + name, {".json"});
    if (!file) {
        Debug::LogError("Scene '" + name + "' is not in the assets");
        return false;
    }
    std::string source = "Scenes/" + name + ".json", why;
    // A file that can't be read goes to the parser as empty text, so it takes the same error path
    // as bad JSON.
    auto parsed = ParseJsonObject(ReadFile(*file).value_or(""), why);
    if (!parsed) {
        Debug::LogError(source + ": /: " + why);
        return false;
    }
    auto doc = std::make_shared<const json>(std::move(*parsed));
    auto objects = doc->find("objects");
    if (objects == doc->end() || !objects->is_array()) {
        Debug::LogError(source + ": /objects: expected a list of objects");
        return false;
    }
    World& world = World::Current();
    Scene* previous = world.activeScene();
    // Has to precede the builds: objects without a parent go to the active scene.
    world.SetActiveScene(&scene);
    bool ok = true;
    for (size_t i = 0; i < objects->size() && ok; ++i) {
        // Each top-level object is its own tree and scope. Build has already logged any failure,
        // so the loop just stops.
        TreeBuilder builder(source, doc);
        ok = builder.Build((*objects)[i], nullptr, "/objects/" + std::to_string(i)) != nullptr;
    }
    if (!ok) world.SetActiveScene(previous);
    return ok;
}

}  // namespace engine
