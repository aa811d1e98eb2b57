// Field binding for component tables; include only in the .cpp files that register components.
// A field's type picks its FieldCodec; other headers add codecs for their own types.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component_registry.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/prefab.h"

namespace engine {

// What binding needs while a tree is being built: where we are (for messages) and how to reach
// other objects of the tree. References are resolved after the whole tree exists.
class BindContext {
public:
    std::string source;   // file or resource path
    std::string pointer;  // JSON pointer of the field being read
    std::string error;    // set by the first failure
    GameObject* scope = nullptr;  // root of the prefab whose fields are being read
    std::vector<std::function<bool()>> deferred;

    // An object of a scope by a path of names ("" is the scope's root).
    static GameObject* Find(GameObject* scope, const std::string& path) {
        if (!scope || path.empty()) return scope;
        Transform* t = scope->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    bool Fail(const std::string& what) {
        if (error.empty()) error = source + ": " + (pointer.empty() ? "/" : pointer) + ": " + what;
        return false;
    }
};

template <class T, class Enable = void>
struct FieldCodec;  // static bool Read(const nlohmann::json&, T&, BindContext&)

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const nlohmann::json& j, T& out, BindContext& ctx) {
        if (!j.is_number()) return ctx.Fail("expected a number");
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static bool Read(const nlohmann::json& j, bool& out, BindContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false");
        out = j.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const nlohmann::json& j, T& out, BindContext& ctx) {
        if (!j.is_number_integer()) return ctx.Fail("expected an integer enumeration value");
        out = static_cast<T>(j.get<std::underlying_type_t<T>>());
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, BindContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a string");
        out = j.get<std::string>();
        return true;
    }
};

bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, BindContext& ctx);

template <>
struct FieldCodec<Vector2> {
    static bool Read(const nlohmann::json& j, Vector2& out, BindContext& ctx) {
        float v[2] = {0, 0};
        if (!ReadFloats(j, v, 2, 2, ctx)) return false;
        out = {v[0], v[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const nlohmann::json& j, Vector3& out, BindContext& ctx) {
        float v[3] = {0, 0, 0};
        if (!ReadFloats(j, v, 2, 3, ctx)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& out, BindContext& ctx);
};

template <>
struct FieldCodec<PrefabRef> {
    static bool Read(const nlohmann::json& j, PrefabRef& out, BindContext& ctx);
};

// {"ref": "path/from/root"} or null. Resolved once the tree is built.
bool ReadReferencePath(const nlohmann::json& j, std::string& path, bool& isNull, BindContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, BindContext& ctx) {
        std::string path;
        bool isNull = false;
        if (!ReadReferencePath(j, path, isNull, ctx)) return false;
        if (isNull) { out = nullptr; return true; }
        std::string where = ctx.pointer, source = ctx.source;
        GameObject* scope = ctx.scope;
        ctx.deferred.push_back([&out, &ctx, path, where, source, scope]() {
            GameObject* target = BindContext::Find(scope, path);
            ctx.pointer = where;
            ctx.source = source;
            if (!target) return ctx.Fail("missing referenced object '" + path + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target;
            } else {
                T* c = target->GetComponent<T>();
                if (!c) return ctx.Fail("object '" + path + "' has no " + TypeNameOf<T>());
                out = c;
            }
            return true;
        });
        return true;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const nlohmann::json& j, std::vector<T>& out, BindContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected a list");
        // References resolve into the elements later, so the list must not move afterwards.
        out.clear();
        out.resize(j.size());
        std::string base = ctx.pointer;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.pointer = base + "/" + std::to_string(i);
            if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
        }
        ctx.pointer = base;
        return true;
    }
};

// The binding table of one component class.
template <class C>
class FieldTable {
public:
    template <class M>
    FieldTable& Field(const char* name, M C::*member) {
        fields_.push_back({name, [member](C& c, const nlohmann::json& j, BindContext& ctx) {
                               return FieldCodec<M>::Read(j, c.*member, ctx);
                           }});
        return *this;
    }

    bool Bind(C& target, const nlohmann::json& node, BindContext& ctx) const {
        std::string base = ctx.pointer;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "enabled") continue;
            ctx.pointer = base + "/" + key;
            const Entry* e = FindEntry(key);
            if (!e) return ctx.Fail("unknown field of " + TypeNameOf<C>());
            if (!e->read(target, it.value(), ctx)) return false;
        }
        ctx.pointer = base;
        return true;
    }

private:
    struct Entry {
        std::string name;
        std::function<bool(C&, const nlohmann::json&, BindContext&)> read;
    };
    const Entry* FindEntry(const std::string& key) const {
        for (auto& e : fields_)
            if (e.name == key) return &e;
        return nullptr;
    }
    std::vector<Entry> fields_;
};

template <class C>
struct ComponentRegistrar {
    explicit ComponentRegistrar(void (*describe)(FieldTable<C>&)) {
        auto table = std::make_shared<FieldTable<C>>();
        describe(*table);
        ComponentRegistry::Register(
            {TypeNameOf<C>(), [] { return std::make_unique<C>(); },
             [table](Component& target, const nlohmann::json& node, BindContext& ctx) {
                 return table->Bind(static_cast<C&>(target), node, ctx);
             }});
    }
};

}  // namespace engine

#define WH_REGISTER_COMPONENT(Class, table)                                            \
    static void WhDescribe_##Class(::engine::FieldTable<Class>& table);                 \
    static const ::engine::ComponentRegistrar<Class> whRegistrar_##Class(&WhDescribe_##Class); \
    static void WhDescribe_##Class([[maybe_unused]] ::engine::FieldTable<Class>& table)
