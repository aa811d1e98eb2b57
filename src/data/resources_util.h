// The resource store: the only way coins (and the stored item lists) change. It wraps the
// player record's inventory lists, applies adds and spends, announces coin changes on the event
// bus, reports every change to analytics and has the record saved.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "data/user_resource.h"

class ResourcesUtil : public SingletonMonoDontDestroy<ResourcesUtil> {
public:
    std::map<TypeResources, std::unique_ptr<UserResource>> resourceDict;

    // Wraps the lists of GameManager's record: coins (announced on the event bus) and the
    // artifact and fragment stacks (each change saves the record). Called once at start-up,
    // right after the record is loaded.
    void InitResources();

    // Adds `value` to entry `id` of the collection, saves the record (whatever `isSave` says)
    // and reports "update_resouce" with Buy or Earn. A failing change is logged and skipped;
    // the report still goes out.
    void AddResource(TypeResources resourcesType, int id, int64_t value, std::string_view source,
                     bool isBuy, bool isSave);
    // Reports the spend first, then subtracts (never below 0 for coins) and saves if `save`.
    void SubResource(TypeResources type, int idItemOrIdInventory, int64_t value,
                     std::string_view source, std::string_view sourceId, bool save);
    // Sets a value entry outright; a first gain is reported as "Newbie" earnings.
    void AddOrOverrideValue(TypeResources type, int id, int64_t value);

    int64_t GetResourceGold();
    int64_t GetResourceGem();
    int64_t GetResourceStamina();
    int64_t GetResourceKey();
    std::vector<ItemStack>* GetResourceArtifact();
    std::vector<ItemStack>* GetResourceArtifactFragment();
    UserResource* GetResource(TypeResources type);
    bool ContainStat(TypeResources type) const;
    // True for None; otherwise whether entry `id` holds at least `value`.
    bool CheckResource(TypeResources type, int id, int64_t value);

private:
    int64_t ValueOf(TypeResources type, int id);
    void Announce(int id);
    static void SaveRecord();
};
