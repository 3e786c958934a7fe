#include "Veldrin/UI/Models/Shell/AboutCredits.h"

namespace veldrin::AboutCredits {

std::vector<Run> runs(const std::optional<std::string>& acknowledgementsPath) {
    const std::string site = std::string("https://") + kSiteDomain + "/";
    std::vector<Run> result;
    result.push_back({"Your MIDI controller, wired into your computer.\nFree, for good.\n",
                      Run::Tone::label, 0, std::nullopt});
    result.push_back({kSiteDomain, Run::Tone::secondary, 6, site});
    result.push_back({kSeparator, Run::Tone::secondary, 0, std::nullopt});
    result.push_back({"User Guide", Run::Tone::secondary, 0, site + "guide.html"});
    if (acknowledgementsPath) {
        result.push_back({"\n", Run::Tone::secondary, 0, std::nullopt});
        result.push_back(
            {"Acknowledgements", Run::Tone::secondary, 0, fileURL(*acknowledgementsPath)});
    }
    result.push_back(
        {"\nAn independent app, not affiliated with the makers of the hardware and "
         "apps it works with.",
         Run::Tone::tertiary, 6, std::nullopt});
    return result;
}

std::string fileURL(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        const bool unreserved =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (unreserved || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0x0F];
        }
    }
    return url;
}

}  // namespace veldrin::AboutCredits
