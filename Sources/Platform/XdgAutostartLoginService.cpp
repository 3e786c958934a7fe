#include "Platform/XdgAutostartLoginService.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>

#include "Platform/LocalFileSystem.h"

namespace veldrin {

namespace {

std::string autostartFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config == '/') return std::string(config) + "/autostart";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/autostart";
}

// A program path as one quoted argument of a desktop entry's Exec key: inside double quotes
// the characters " ` $ and \ are escaped with a backslash, and a literal % is written %%.
std::string quotedExecArgument(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    // The entry's value is read with its own backslash escapes first, so each is doubled.
    std::string value;
    for (char c : quoted + "\"") {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

bool isHidden(const std::string& entry) {
    std::istringstream lines(entry);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup || !line.starts_with("Hidden")) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        auto trim = [](std::string text) {
            const auto first = text.find_first_not_of(" \t");
            const auto last = text.find_last_not_of(" \t");
            return first == std::string::npos ? std::string()
                                              : text.substr(first, last - first + 1);
        };
        if (trim(line.substr(0, equals)) == "Hidden")
            return trim(line.substr(equals + 1)) == "true";
    }
    return false;
}

}  // namespace

XdgAutostartLoginService::XdgAutostartLoginService(std::string executable)
    : executable_(std::move(executable)) {}

std::string XdgAutostartLoginService::entryPath() const {
    return autostartFolder() + "/" + kFileName;
}

std::string XdgAutostartLoginService::entry() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Veldrin\n"
           "Exec=" +
           quotedExecArgument(executable_) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

LoginService::Status XdgAutostartLoginService::status() const {
    const auto text = LocalFileSystem().readTextFile(entryPath());
    if (!text || isHidden(*text)) return Status::notRegistered;
    return Status::enabled;
}

std::optional<std::string> XdgAutostartLoginService::registerApp() {
    LocalFileSystem files;
    if (auto failure = files.createFolders(autostartFolder())) return failure;
    return files.replaceFile(entryPath(), entry());
}

std::optional<std::string> XdgAutostartLoginService::unregisterApp() {
    std::error_code error;
    std::filesystem::remove(entryPath(), error);
    if (error) return error.message();
    return std::nullopt;
}

}  // namespace veldrin
