#include "Veldrin/UI/Models/Settings/UseWhileShown.h"

#include <utility>

namespace veldrin {

UseWhileShown::UseWhileShown(std::function<void()> retain, std::function<void()> release)
    : retain_(std::move(retain)), release_(std::move(release)) {}

UseWhileShown::~UseWhileShown() {
    hidden();
}

void UseWhileShown::shown() {
    if (isUsing_) return;
    isUsing_ = true;
    retain_();
}

void UseWhileShown::hidden() {
    if (!isUsing_) return;
    isUsing_ = false;
    release_();
}

}  // namespace veldrin
