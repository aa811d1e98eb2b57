// The player's resources and items, stored inside the player record.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/item_inventory.h"

struct Inventory {
    std::vector<ItemResources> resources;
    std::vector<ItemStack> artifacts;
    std::vector<ItemStack> fragments;

    void WriteJson(nlohmann::ordered_json& out) const;
    // Elements that are not objects are skipped and named in `problems`.
    void ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                  const std::string& where);
};
