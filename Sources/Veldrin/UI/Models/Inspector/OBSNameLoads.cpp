#include "Veldrin/UI/Models/Inspector/OBSNameLoads.h"

#include <utility>

namespace veldrin {

OBSNameLoads::OBSNameLoads(Catalog catalog, std::function<Names()> current)
    : catalog_(std::move(catalog)), current_(std::move(current)) {}

void OBSNameLoads::appeared(bool isConnected) {
    wasConnected_ = isConnected;
    seen_ = current_();
    reload(isConnected);
}

void OBSNameLoads::displayed(bool isConnected) {
    if (!wasConnected_) return;  // not on screen
    const Names now = current_();
    const bool sceneChanged = seen_ && now.scene != seen_->scene;
    const bool inputChanged = seen_ && now.input != seen_->input;
    seen_ = now;
    if (sceneChanged) catalog_.loadItems(now.scene, {});
    if (inputChanged) catalog_.loadFilters(now.input, {});
    if (isConnected != *wasConnected_) {
        wasConnected_ = isConnected;
        reload(isConnected);
    }
}

void OBSNameLoads::disappeared() {
    wasConnected_.reset();
    seen_.reset();
}

void OBSNameLoads::reload(bool isConnected) {
    if (!isConnected) return;
    std::weak_ptr<bool> alive = alive_;
    // Each load starts once the one before has finished, with the names as they are then.
    catalog_.loadInputs([this, alive] {
        if (alive.expired()) return;
        catalog_.loadItems(current_().scene, [this, alive] {
            if (alive.expired()) return;
            catalog_.loadFilters(current_().input, {});
        });
    });
}

}  // namespace veldrin
