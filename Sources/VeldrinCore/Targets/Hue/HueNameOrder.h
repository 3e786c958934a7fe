#pragma once

#include <algorithm>
#include <vector>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

// Sorts resources or bridges by `name` as the file manager orders names ("Lamp 2" before
// "Lamp 10", case ignored). Stable: equal names keep their order.
template <typename T>
void sortByHueName(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) {
        return text::localizedStandardCompare(a.name, b.name) < 0;
    });
}

}  // namespace veldrin
