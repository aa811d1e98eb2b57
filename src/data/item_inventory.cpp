/*
 * Gives the inventory enumerations their display names and moves the item classes to and from
 * JSON. Each derived class handles the base members first and then its own, so the stored order
 * follows the class hierarchy.
 */
#include "data/item_inventory.h"

#include "data/json_fields.h"

std::string TypeResourcesName(TypeResources type) {
    switch (type) {
        case TypeResources::None:
            return "None";
        case TypeResources::Resources:
            return "Resources";
        case TypeResources::Artifact:
            return "Artifact";
        case TypeResources::Fragment:
            return "Fragment";
    }
    // Reached by a number with no enumerator. ReadJson accepts any int as a type, so a stored 7
    // arrives here and reads as "7".
    return std::to_string(int(type));
}

std::string TypeResourcesValueName(int id) {
    // Item ids are plain ints, and the cast lets the switch use the enumerators: 0 gives "Gold",
    // -1 gives "None" and 9 falls through to "9".
    switch (TypeResourcesValue(id)) {
        case TypeResourcesValue::None:
            return "None";
        case TypeResourcesValue::Gold:
            return "Gold";
        case TypeResourcesValue::Gem:
            return "Gem";
        case TypeResourcesValue::Stamina:
            return "Stamina";
        case TypeResourcesValue::Exp:
            return "Exp";
        case TypeResourcesValue::KeyGacha:
            return "KeyGacha";
    }
    return std::to_string(id);
}

std::string TypeActionResourcesName(TypeActionResources action) {
    switch (action) {
        case TypeActionResources::Earn:
            return "Earn";
        case TypeActionResources::Spend:
            return "Spend";
        case TypeActionResources::Buy:
            return "Buy";
    }
    return std::to_string(int(action));
}

void ItemInventory::WriteJson(nlohmann::ordered_json& out) const {
    // Stored as the number, not the name, so renumbering TypeResources would change the meaning of
    // records already saved.
    out["type"] = int(type);
    out["idItem"] = idItem;
}

void ItemInventory::ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                             const std::string& where) {
    // A missing or invalid member keeps the value the object already has; for a freshly built item
    // that is the class default.
    data_json::Read(in, "type", type, problems, where);
    data_json::Read(in, "idItem", idItem, problems, where);
}

void ItemResources::WriteJson(nlohmann::ordered_json& out) const {
    // The base call comes first because ordered_json keeps insertion order: type, idItem, value.
    ItemInventory::WriteJson(out);
    out["value"] = value;
}

void ItemResources::ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                             const std::string& where) {
    ItemInventory::ReadJson(in, problems, where);
    data_json::Read(in, "value", value, problems, where);
}

void ItemArtifact::WriteJson(nlohmann::ordered_json& out) const {
    ItemInventory::WriteJson(out);
    out["idOnInventory"] = idOnInventory;
    out["fragment"] = fragment;
    out["level"] = level;
}

void ItemArtifact::ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                            const std::string& where) {
    ItemInventory::ReadJson(in, problems, where);
    // These are int members, so a stored number outside the int range is reported as a problem and
    // not truncated.
    data_json::Read(in, "idOnInventory", idOnInventory, problems, where);
    data_json::Read(in, "fragment", fragment, problems, where);
    data_json::Read(in, "level", level, problems, where);
}
