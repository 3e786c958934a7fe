#include "VeldrinCore/Model/TargetStatus.h"

#include <utility>

#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {

TargetStatus TargetStatus::info(std::string text) {
    return {std::move(text), false};
}

TargetStatus TargetStatus::error(std::string text) {
    return {std::move(text), true};
}

bool operator==(const TargetStatus& a, const TargetStatus& b) {
    return a.isError == b.isError && text::equal(a.text, b.text);
}

}  // namespace veldrin
