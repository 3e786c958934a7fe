#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veldrin {

// The message a second start of the app sends to the running one: the absolute paths of the
// files it was asked to open, one per line. Both sides cap it, so a stray or hostile local
// client cannot make the running app read without bound or open relative paths.
struct ForwardedPaths {
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
    static constexpr std::size_t kMaxPaths = 64;
    static constexpr std::size_t kMaxPathBytes = 4096;

    // Absolute paths only, without line breaks or NULs, at most kMaxPaths, within the message
    // cap; others are left out.
    static std::string encode(const std::vector<std::string>& paths);

    // The acceptable paths of a message, in order; a message over the cap gives none.
    static std::vector<std::string> decode(std::string_view message);

    static bool isAcceptable(std::string_view path);
};

}  // namespace veldrin
