// The stored items of the player's inventory, and the kinds of resources and of changes to them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

// The kind of a resource collection.
enum class TypeResources { None = 0, Resources = 1, Artifact = 2, Fragment = 3 };
// The value ids within the Resources kind.
enum class TypeResourcesValue { None = -1, Gold = 0, Gem = 1, Stamina = 2, Exp = 3, KeyGacha = 4 };
// The change reported to analytics.
enum class TypeActionResources { Earn = 0, Spend = 1, Buy = 2 };

// "Resources", "Gold", "Earn"; a value outside the enumeration reads as its number.
std::string TypeResourcesName(TypeResources type);
std::string TypeResourcesValueName(int id);
std::string TypeActionResourcesName(TypeActionResources action);

// An operation a kind of item does not offer.
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ItemInventory {
public:
    TypeResources type = TypeResources::None;
    int idItem = 0;

    virtual ~ItemInventory() = default;
    virtual int64_t Value() const = 0;
    virtual void Add(int64_t number) = 0;
    virtual void Sub(int64_t number) = 0;

    // The members of the stored form, base class first.
    virtual void WriteJson(nlohmann::ordered_json& out) const;
    virtual void ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                          const std::string& where);
};

// A counted value: coins, gems, ...
class ItemResources : public ItemInventory {
public:
    int64_t value = 0;

    int64_t Value() const override { return value; }
    void Add(int64_t number) override { value += number; }
    // Never below 0.
    void Sub(int64_t number) override { value = value - number < 0 ? 0 : value - number; }

    void WriteJson(nlohmann::ordered_json& out) const override;
    void ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                  const std::string& where) override;
    bool operator==(const ItemResources& o) const {
        return type == o.type && idItem == o.idItem && value == o.value;
    }
};

class ItemArtifact : public ItemInventory {
public:
    int idOnInventory = 0;
    int fragment = 0;
    int level = 1;

    int64_t Value() const override { return fragment; }
    virtual bool IsCanStack() const = 0;

    void WriteJson(nlohmann::ordered_json& out) const override;
    void ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                  const std::string& where) override;
};

class ItemStack : public ItemArtifact {
    static int Saturate(int64_t v) {
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
    }

public:
    bool IsCanStack() const override { return true; }
    // Saturates at the int range rather than wrapping round to the other sign.
    void Add(int64_t number) override { fragment = Saturate(int64_t(fragment) + number); }
    // No clamp at 0: a stack may go negative.
    void Sub(int64_t number) override { fragment = Saturate(int64_t(fragment) - number); }
    bool operator==(const ItemStack& o) const {
        return type == o.type && idItem == o.idItem && idOnInventory == o.idOnInventory &&
               fragment == o.fragment && level == o.level;
    }
};

// An item that is one of a kind and cannot be counted up or down.
class ItemDistinc : public ItemArtifact {
public:
    bool IsCanStack() const override { return false; }
    void Add(int64_t) override { throw NotImplementedError("ItemDistinc.Add"); }
    void Sub(int64_t) override { throw NotImplementedError("ItemDistinc.Sub"); }
};
