/*
 * Converts the inventory's lists to and from JSON through one pair of templates, so they share the
 * same rules for missing and malformed data. Each element writes and reads its own members.
 * Reading carries on past bad data and collects the problems as text, each with the path of the
 * member concerned.
 */
#include "data/inventory.h"

namespace {

template <class Item>
void WriteList(nlohmann::ordered_json& out, const char* name, const std::vector<Item>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Item& item : list) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        item.WriteJson(o);
        array.push_back(std::move(o));
    }
    out[name] = std::move(array);
}

template <class Item>
void ReadList(const nlohmann::json& in, const char* name, std::vector<Item>& list,
              std::vector<std::string>& problems, const std::string& where) {
    auto it = in.find(name);
    // An absent list leaves the caller's current contents alone and is not a problem.
    if (it == in.end()) return;
    std::string here = where + "." + name;
    if (!it->is_array()) {
        problems.push_back(here + " is not a list");
        return;
    }
    // Cleared only once the stored value is known to be an array, so a value of the wrong kind
    // does not cost the existing items.
    list.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& element = (*it)[i];
        // The index counts stored elements, skipped ones included, as in
        // "inventoryNew.resources[2]" when `where` is "inventoryNew".
        std::string at = here + "[" + std::to_string(i) + "]";
        if (!element.is_object()) {
            problems.push_back(at + " is not an item");
            continue;
        }
        Item item;
        item.ReadJson(element, problems, at);
        list.push_back(item);
    }
}

}  // namespace

void Inventory::WriteJson(nlohmann::ordered_json& out) const {
    WriteList(out, "resources", resources);
    WriteList(out, "artifacts", artifacts);
    WriteList(out, "fragments", fragments);
}

void Inventory::ReadJson(const nlohmann::json& in, std::vector<std::string>& problems,
                         const std::string& where) {
    ReadList(in, "resources", resources, problems, where);
    ReadList(in, "artifacts", artifacts, problems, where);
    ReadList(in, "fragments", fragments, problems, where);
}
