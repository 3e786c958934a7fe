#pragma once

#include <map>
#include <memory>
#include <string>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin::test {

// User defaults held in memory; suites are further in-memory stores kept by name.
class InMemoryStore : public KeyValueStore {
  public:
    std::optional<StoreValue> value(const std::string& key) const override {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& key, StoreValue value) override {
        values_[key] = std::move(value);
        ++writeCount;
        changed.notify(key);
    }
    void remove(const std::string& key) override {
        values_.erase(key);
        ++writeCount;
        changed.notify(key);
    }
    std::vector<std::string> keys() const override {
        std::vector<std::string> names;
        for (const auto& [key, value] : values_) names.push_back(key);
        return names;
    }
    std::shared_ptr<KeyValueStore> suite(const std::string& name) override {
        auto& store = suites_[name];
        if (!store) store = std::make_shared<InMemoryStore>();
        return store;
    }

    int writeCount = 0;

  private:
    std::map<std::string, StoreValue> values_;
    std::map<std::string, std::shared_ptr<InMemoryStore>> suites_;
};

}  // namespace veldrin::test
