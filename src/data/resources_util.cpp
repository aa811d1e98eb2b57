/*
 * Keeps the player's resources as one collection per kind and routes changes to them through a
 * common path. InitResources binds the collections to the inventory in the GameManager's player
 * data and must run first; until then lookups find no collection and amounts read as 0. Adding and
 * spending go through GetResource to the collection, save the player record and report to
 * tracking. Changes of gold, gem and stamina are also posted as events. Exceptions from the
 * collections are caught and logged, so callers see no throw from them.
 */
#include "data/resources_util.h"

#include <exception>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "services/base_tracking.h"

WH_REGISTER_COMPONENT(ResourcesUtil, f) {}

namespace {

// Keeps a collection that already has the right type, so running InitResources again rebinds the
// same object and pointers to it stay valid. A new, empty slot or one of another type fails the
// dynamic_cast and gets a fresh collection, which is what makes the final static_cast valid.
template <class Collection>
Collection& GetOrCreate(std::map<TypeResources, std::unique_ptr<UserResource>>& dict,
                        TypeResources type) {
    auto& slot = dict[type];
    if (!dynamic_cast<Collection*>(slot.get())) {
        slot = std::make_unique<Collection>();
        slot->type = type;
    }
    return static_cast<Collection&>(*slot);
}

// Without a tracking instance the report is dropped.
void Report(TypeResources type, int id, std::string_view source, int64_t value,
            TypeActionResources action) {
    if (auto* t = BaseTracking::Events())
        t->UpdateResource(TypeResourcesName(type), TypeResourcesValueName(id), source, value,
                          action);
}

}  // namespace

void ResourcesUtil::SaveRecord() {
    if (GameManager* gm = GameManager::Instance()) gm->SaveDataCreatePlayer();
}

// Ids without an event of their own, such as KeyGacha, change silently, so a display of them has
// to read the value itself.
void ResourcesUtil::Announce(int id) {
    switch (TypeResourcesValue(id)) {
        case TypeResourcesValue::Gold:
            EventDispatcherExtension::PostEvent(this, EventID::ChangeGold);
            break;
        case TypeResourcesValue::Gem:
            EventDispatcherExtension::PostEvent(this, EventID::ChangeGem);
            break;
        case TypeResourcesValue::Stamina:
            EventDispatcherExtension::PostEvent(this, EventID::ChangeStamina);
            break;
        default:
            break;
    }
}

void ResourcesUtil::InitResources() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Debug::LogError("ResourcesUtil: no GameManager, resources not set up");
        return;
    }
    // This must be a reference: the collections are given the addresses of its members, and a
    // local copy would leave them pointing at data that is gone after this call.
    Inventory& inventory = gm->dataCreatePlayer.inventoryNew;

    auto& coins =
        GetOrCreate<UserResourceItem<ItemResources>>(resourceDict, TypeResources::Resources);
    coins.SetValue(&inventory.resources);
    // Coin changes only announce themselves here; saving is left to AddResource and SubResource.
    // The artifact and fragment handlers below save the record instead and post no event.
    coins.eventChangeValue = [this](int id, int64_t) { Announce(id); };

    auto& artifacts =
        GetOrCreate<UserResourceCollectionItem<ItemStack>>(resourceDict, TypeResources::Artifact);
    artifacts.SetValue(&inventory.artifacts);
    artifacts.eventChangeValue = [](int, int64_t) { SaveRecord(); };

    auto& fragments =
        GetOrCreate<UserResourceCollectionItem<ItemStack>>(resourceDict, TypeResources::Fragment);
    fragments.SetValue(&inventory.fragments);
    fragments.eventChangeValue = [](int, int64_t) { SaveRecord(); };
}

void ResourcesUtil::AddResource(TypeResources resourcesType, int id, int64_t value,
                                std::string_view source, bool isBuy, bool isSave) {
    try {
        UserResource* r = GetResource(resourcesType);
        // Thrown inside the try so that a missing kind ends in the same log line as a failure in
        // AddValue. Either way SaveRecord is skipped.
        if (!r) throw std::logic_error("no collection of kind " + TypeResourcesName(resourcesType));
        r->AddValue(id, value);
        SaveRecord();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("AddResource: ") + e.what());
    }
    Report(resourcesType, id, source, value,
           isBuy ? TypeActionResources::Buy : TypeActionResources::Earn);
}

void ResourcesUtil::SubResource(TypeResources type, int idItemOrIdInventory, int64_t value,
                                std::string_view source, std::string_view sourceId, bool save) {
    Report(type, idItemOrIdInventory, source, value, TypeActionResources::Spend);
    try {
        UserResource* r = GetResource(type);
        if (!r) throw std::logic_error("no collection of kind " + TypeResourcesName(type));
        r->SubValue(idItemOrIdInventory, value);
        // Passing false lets a caller spend several resources and save once at the end; until then
        // the record is not saved from here.
        if (save) SaveRecord();
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("SubResource: ") + e.what());
    }
}

// Works only on collections of single values. InitResources makes one for the Resources kind
// alone, so Artifact and Fragment end in the warning. The record is not saved here, so the caller
// has to see to it.
void ResourcesUtil::AddOrOverrideValue(TypeResources type, int id, int64_t value) {
    auto* items = dynamic_cast<UserResourceItem<ItemResources>*>(GetResource(type));
    if (!items) {
        engine::Debug::LogWarning("AddOrOverrideValue: no value collection of kind " +
                                  TypeResourcesName(type));
        return;
    }
    // Only a false result is reported, as earned from "Newbie"; a true one leaves tracking
    // untouched.
    if (!items->AddOrOverrideValue(id, value))
        Report(type, id, "Newbie", value, TypeActionResources::Earn);
}

// Uses find because indexing the map would insert an empty entry, and ContainStat would then
// report that kind as present.
UserResource* ResourcesUtil::GetResource(TypeResources type) {
    auto it = resourceDict.find(type);
    return it == resourceDict.end() ? nullptr : it->second.get();
}

bool ResourcesUtil::ContainStat(TypeResources type) const {
    return resourceDict.count(type) > 0;
}

// A missing kind and a failed read both give 0, so a caller cannot tell them from an empty balance
// except by the warning logged for the failed read.
int64_t ResourcesUtil::ValueOf(TypeResources type, int id) {
    UserResource* r = GetResource(type);
    if (!r) return 0;
    try {
        return r->GetValue(id);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("ResourcesUtil: ") + e.what());
        return 0;
    }
}

int64_t ResourcesUtil::GetResourceGold() {
    return ValueOf(TypeResources::Resources, int(TypeResourcesValue::Gold));
}
int64_t ResourcesUtil::GetResourceGem() {
    return ValueOf(TypeResources::Resources, int(TypeResourcesValue::Gem));
}
int64_t ResourcesUtil::GetResourceStamina() {
    return ValueOf(TypeResources::Resources, int(TypeResourcesValue::Stamina));
}
int64_t ResourcesUtil::GetResourceKey() {
    return ValueOf(TypeResources::Resources, int(TypeResourcesValue::KeyGacha));
}

// Gives the live list, or null before InitResources. Changes made directly to the list bypass the
// collection's change handler, so nothing is saved until SaveRecord runs.
std::vector<ItemStack>* ResourcesUtil::GetResourceArtifact() {
    auto* c =
        dynamic_cast<UserResourceCollectionItem<ItemStack>*>(GetResource(TypeResources::Artifact));
    return c ? c->CollectionsValue() : nullptr;
}

std::vector<ItemStack>* ResourcesUtil::GetResourceArtifactFragment() {
    auto* c =
        dynamic_cast<UserResourceCollectionItem<ItemStack>*>(GetResource(TypeResources::Fragment));
    return c ? c->CollectionsValue() : nullptr;
}

// Kind None stands for no cost and passes for any amount. Otherwise the balance must reach the
// value: 5 against a cost of 5 passes, 4 does not. Nothing is set aside, and SubResource does not
// make this check, so callers have to ask before spending.
bool ResourcesUtil::CheckResource(TypeResources type, int id, int64_t value) {
    if (type == TypeResources::None) return true;
    return ValueOf(type, id) >= value;
}
