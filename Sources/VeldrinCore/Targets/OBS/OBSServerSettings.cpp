#include "VeldrinCore/Targets/OBS/OBSServerSettings.h"

#include <charconv>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin {

namespace {

std::string_view trimmedIniText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<std::int64_t> integer(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// OBS writes booleans as "true" and "false"; it also reads a non-zero number as true.
std::optional<bool> iniBoolean(std::string_view text) {
    if (text == "true" || text == "True" || text == "TRUE") return true;
    if (text == "false" || text == "False" || text == "FALSE") return false;
    if (const auto number = integer(text)) return *number != 0;
    return std::nullopt;
}

}  // namespace

std::optional<OBSServerSettings> OBSServerSettings::fromConfigJson(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    OBSServerSettings settings;
    const auto enabled = json.find("server_enabled");
    settings.enabled = enabled != json.end() && enabled->is_boolean() && enabled->get<bool>();
    const auto port = json.find("server_port");
    if (port != json.end() && port->is_number_integer()) settings.port = port->get<std::int64_t>();
    const auto auth = json.find("auth_required");
    const bool authRequired = auth == json.end() || !auth->is_boolean() || auth->get<bool>();
    const auto password = json.find("server_password");
    if (authRequired && password != json.end() && password->is_string()) {
        settings.password = password->get<std::string>();
    }
    return settings;
}

std::optional<OBSServerSettings> OBSServerSettings::fromGlobalIni(std::string_view text) {
    bool inSection = false;
    bool sawSection = false;
    std::optional<bool> enabled;
    std::optional<bool> authRequired;
    std::optional<std::int64_t> port;
    std::optional<std::string> password;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trimmedIniText(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.starts_with('[')) {
            inSection = line == "[OBSWebSocket]";
            sawSection = sawSection || inSection;
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        const std::string_view key = trimmedIniText(line.substr(0, equals));
        const std::string_view value = line.substr(equals + 1);
        if (key == "ServerEnabled") enabled = iniBoolean(trimmedIniText(value));
        if (key == "AuthRequired") authRequired = iniBoolean(trimmedIniText(value));
        if (key == "ServerPort") port = integer(trimmedIniText(value));
        if (key == "ServerPassword") password = std::string(value);
    }
    if (!sawSection) return std::nullopt;
    OBSServerSettings settings;
    settings.enabled = enabled.value_or(false);
    if (port) settings.port = *port;
    if (authRequired.value_or(true) && password) settings.password = *password;
    return settings;
}

std::vector<std::string> OBSServerSettings::configFolders(const std::string& homeFolder,
                                                          const std::string& xdgConfigHome) {
    // XDG says a relative XDG_CONFIG_HOME is invalid and must be ignored.
    const std::string configHome =
        xdgConfigHome.starts_with('/') ? xdgConfigHome : homeFolder + "/.config";
    return {configHome + "/obs-studio",
            homeFolder + "/.var/app/com.obsproject.Studio/config/obs-studio"};
}

std::optional<OBSServerSettings> OBSServerSettings::read(const FileSystem& files,
                                                         const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        if (auto json = files.readTextFile(folder + "/plugin_config/obs-websocket/config.json")) {
            return fromConfigJson(*json);
        }
        if (auto ini = files.readTextFile(folder + "/global.ini")) {
            if (auto settings = fromGlobalIni(*ini)) return settings;
        }
    }
    return std::nullopt;
}

}  // namespace veldrin
