#pragma once

#include <string>

namespace veldrin {

// A target's status line: a text to show for the control and whether it reports a failure.
// A target reports "no status" as an absent optional, which clears the line.
struct TargetStatus {
    std::string text;
    bool isError = false;

    static TargetStatus info(std::string text);
    static TargetStatus error(std::string text);

    // Texts compare as Unicode text, like every text of the model.
    friend bool operator==(const TargetStatus& a, const TargetStatus& b);
};

}  // namespace veldrin
