#include "VeldrinCore/Model/TargetStatus.h"

#include <utility>

namespace veldrin {

TargetStatus TargetStatus::info(std::string text) {
    return {std::move(text), false};
}

TargetStatus TargetStatus::error(std::string text) {
    return {std::move(text), true};
}

}  // namespace veldrin
