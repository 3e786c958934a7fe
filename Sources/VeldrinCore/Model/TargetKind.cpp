#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

bool isExperimental(TargetKind kind) {
    return enumEntry(kind).isExperimental;
}

bool isInDevelopment(TargetKind kind) {
    return enumEntry(kind).isInDevelopment;
}

std::optional<std::string_view> parameterPrompt(TargetKind kind) {
    return enumEntry(kind).parameterPrompt;
}

}  // namespace veldrin
