#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrin {

class FileSystem;

// OBS Studio's own WebSocket server settings, as OBS keeps them in its configuration: newer
// obs-websocket versions in "plugin_config/obs-websocket/config.json", older ones (the OBS
// Studio of Debian 12) in the "[OBSWebSocket]" section of "global.ini". Read only; the
// password is never cached or logged.
struct OBSServerSettings {
    static constexpr std::int64_t kDefaultPort = 4455;

    bool enabled = false;
    std::int64_t port = kDefaultPort;
    std::string password;

    bool operator==(const OBSServerSettings&) const = default;

    // The settings in obs-websocket's "config.json"; none when it is not a JSON object.
    static std::optional<OBSServerSettings> fromConfigJson(std::string_view text);
    // The settings in the "[OBSWebSocket]" section of OBS's "global.ini"; none without it.
    static std::optional<OBSServerSettings> fromGlobalIni(std::string_view text);

    // OBS's configuration folders to look in, in order: the native one
    // ("$XDG_CONFIG_HOME/obs-studio", "~/.config/obs-studio" when the variable is empty or
    // unset) and the Flatpak one.
    static std::vector<std::string> configFolders(const std::string& homeFolder,
                                                  const std::string& xdgConfigHome);

    // The settings from the first folder that has either file ("config.json" first); none
    // when no file can be read. Read afresh on every call.
    static std::optional<OBSServerSettings> read(const FileSystem& files,
                                                 const std::vector<std::string>& folders);
};

}  // namespace veldrin
