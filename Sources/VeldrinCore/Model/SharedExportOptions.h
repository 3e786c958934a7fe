#pragma once

namespace veldrin {

// What the privacy pass changes before a setup file is shared; chosen on the export sheet,
// never stored. A new value gives away as little as it can without losing commands.
struct SharedExportOptions {
    bool genericHue = true;         // Hue rooms, zones and lights get numbered names
    bool genericOBS = true;         // OBS scenes, inputs, sources and filters too
    bool leaveOutCommands = false;  // shell commands, command gestures and items are dropped

    friend bool operator==(const SharedExportOptions&, const SharedExportOptions&) = default;
};

}  // namespace veldrin
