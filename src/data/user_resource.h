// Resource collections: typed wrappers around the lists of the player record's inventory. Every
// change made through them is a change of the record's own lists.
#pragma once

#include <algorithm>
#include <any>
#include <climits>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "data/item_inventory.h"

class UserResource {
public:
    TypeResources type = TypeResources::None;
    // Told of every change of a value entry: the value id and the signed amount.
    std::function<void(int id, int64_t amount)> eventChangeValue;

    virtual ~UserResource() = default;
    // `list` is a pointer to the record's list (std::vector<T>*).
    virtual void SetValue(std::any list) = 0;
    virtual void AddValue(int id, int64_t amount) = 0;
    virtual void SubValue(int id, int64_t amount) = 0;
    virtual int64_t GetValue(int id) = 0;

    void InvokeEventChange(int id, int64_t amount) {
        if (eventChangeValue) eventChangeValue(id, amount);
    }
};

template <class T>
class UserResourceInventory : public UserResource {
public:
    std::vector<T>* itemCollections = nullptr;

    virtual std::vector<T>* CollectionsValue() const { return itemCollections; }
    void SetValue(std::any) override {
        throw NotImplementedError("UserResourceInventory.SetValue");
    }
    void AddValue(int, int64_t) override {
        throw NotImplementedError("UserResourceInventory.AddValue");
    }
    void SubValue(int, int64_t) override {
        throw NotImplementedError("UserResourceInventory.SubValue");
    }
    int64_t GetValue(int) override { throw NotImplementedError("UserResourceInventory.GetValue"); }

protected:
    std::vector<T>& List() const {
        if (!itemCollections) throw std::logic_error("the resource collection has no list");
        return *itemCollections;
    }
    T* First(int id) const {
        auto& list = List();
        auto it =
            std::find_if(list.begin(), list.end(), [id](const T& e) { return e.idItem == id; });
        return it == list.end() ? nullptr : &*it;
    }
};

// Value entries (ItemResources): coins and the other counted values.
template <class T>
class UserResourceItem : public UserResourceInventory<T> {
public:
    void SetValue(std::any list) override {
        this->itemCollections = std::any_cast<std::vector<T>*>(list);
    }

    void AddValue(int id, int64_t amount) override {
        if (T* entry = this->First(id)) {
            entry->Add(amount);
        } else {
            T added;
            added.idItem = id;
            added.value = amount;
            added.type = this->type;
            this->List().push_back(added);
        }
        this->InvokeEventChange(id, amount);
    }

    // Never below 0; an id with no entry changes nothing and tells nobody.
    void SubValue(int id, int64_t amount) override {
        T* entry = this->First(id);
        if (!entry) return;
        entry->Sub(amount);
        this->InvokeEventChange(id, -amount);
    }

    int64_t GetValue(int id) override {
        T* entry = this->First(id);
        return entry ? entry->Value() : 0;
    }

    // Sets the entry to `value`. Returns false when there was no entry and it was added, which
    // the caller reports to analytics as a first gain.
    bool AddOrOverrideValue(int id, int64_t value) {
        if (T* entry = this->First(id)) {
            entry->value = value;
            this->InvokeEventChange(id, value);
            return true;
        }
        AddValue(id, value);
        return false;
    }
};

// Stackable items (ItemStack). Changes raise no event.
template <class T>
class UserResourceCollectionItem : public UserResourceInventory<T> {
public:
    int limitStackCount = INT_MAX;
    bool isCanStack = false;

    void SetValue(std::any list) override {
        this->itemCollections = std::any_cast<std::vector<T>*>(list);
        for (T& e : *this->itemCollections) e.type = this->type;
        isCanStack = T().IsCanStack();
    }

    void AddValue(int id, int64_t amount) override {
        if (!isCanStack) return;
        if (T* entry = this->First(id)) {
            entry->Add(amount);
            entry->fragment = std::min(entry->fragment, limitStackCount);
            return;
        }
        T added;
        added.idItem = id;
        added.fragment = int(amount);
        added.level = 1;
        added.type = this->type;
        this->List().push_back(added);
    }

    void SubValue(int id, int64_t amount) override {
        T* entry = this->First(id);
        if (entry && entry->IsCanStack()) entry->Sub(amount);
    }

    int64_t GetValue(int id) override {
        if (isCanStack) {
            T* entry = this->First(id);
            return entry ? entry->Value() : 0;
        }
        int64_t sum = 0;
        for (const T& e : this->List())
            if (e.idItem == id) sum += e.Value();
        return sum;
    }
};
