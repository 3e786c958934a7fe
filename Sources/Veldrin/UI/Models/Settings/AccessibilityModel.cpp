#include "Veldrin/UI/Models/Settings/AccessibilityModel.h"

#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/KeySender.h"

namespace veldrin {

AccessibilityModel::AccessibilityModel(const KeySender* keys, Scheduler& scheduler)
    : keys_(keys), scheduler_(scheduler) {
    read();
}

void AccessibilityModel::appeared() {
    read();
    if (!recheck_) recheck_ = scheduler_.every(kRecheckInterval, [this] { read(); });
}

void AccessibilityModel::disappeared() {
    recheck_.cancel();
}

void AccessibilityModel::read() {
    isAllowed_ = keys_ && keys_->isTrusted();
}

}  // namespace veldrin
