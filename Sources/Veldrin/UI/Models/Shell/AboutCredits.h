#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veldrin {

// The short credits under the app's name in its About window: a tagline, links to the web
// site, its user guide and the acknowledgements file, and a note that the app is independent.
namespace AboutCredits {

// The product web site's domain, shown as the text of its link.
inline constexpr const char* kSiteDomain = "veldrin.example";
inline constexpr const char* kSeparator = "  \u00B7  ";
// The acknowledgements file's name in the app's installed data folder.
inline constexpr const char* kAcknowledgementsFile = "Acknowledgements.txt";

// One piece of text with its own look; every run is centred.
struct Run {
    enum class Tone { label, secondary, tertiary };

    std::string text;
    Tone tone = Tone::label;
    double spacingBefore = 0;         // points above the run's paragraph
    std::optional<std::string> link;  // a URL
    bool operator==(const Run&) const = default;
};

// The runs in order; the acknowledgements line only with a path to that file.
std::vector<Run> runs(const std::optional<std::string>& acknowledgementsPath);

// A local path as a file URL, each byte outside the unreserved set and "/" percent-encoded.
std::string fileURL(const std::string& path);

}  // namespace AboutCredits

}  // namespace veldrin
