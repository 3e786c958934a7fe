#pragma once

#include <string_view>
#include <vector>

namespace veldrin::UAPath {

// The non-empty components of a mixer path: "/inputs//3/Gain/" gives "inputs", "3", "Gain".
// The components point into `path`.
std::vector<std::string_view> components(std::string_view path);

}  // namespace veldrin::UAPath
