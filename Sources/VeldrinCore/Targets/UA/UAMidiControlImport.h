#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veldrin {

class FileSystem;

// Reading the knob assignments out of a UA Midi Control preset: the mappings learned from a
// Midi Fighter Twister become one entry per controller number, naming the UA Console channel,
// the control the knob's turn drives and the control its push drives. Stateless.
//
// Preset files come from outside, and their paths later become UA Mixer Engine commands: a
// path holding a control character (NUL, line breaks, …) and a MIDI number outside its range
// are skipped, never passed on or converted.
class UAMidiControlImport {
  public:
    // One controller number's assignment. At least one of `turn` and `push` is non-empty.
    struct Entry {
        std::int64_t number = 0;  // the controller (or note) number, 0–127
        std::string channel;      // "/devices/<d>/inputs|auxs|outputs/<n>"
        std::string turn;         // relative to `channel`, or empty
        std::string push;         // relative to `channel`, a whole path ("/…"), or empty
        bool operator==(const Entry&) const = default;
    };

    // A preset that could not be read: a sentence for the user.
    struct ReadError {
        std::string message;
        bool operator==(const ReadError&) const = default;
    };
    using Result = std::variant<std::vector<Entry>, ReadError>;

    // A channel control's path taken apart.
    struct Split {
        std::string channel;
        std::string control;
        bool operator==(const Split&) const = default;
    };

    // The folder of presets under the home folder, and the preset read when UA Midi Control
    // names none.
    static constexpr std::string_view kPresetFolder = "Documents/UA Midi Control";
    static constexpr std::string_view kDefaultPresetName = "default.ua";

    // The preset file to import: `lastOpenedPreset` (UA Midi Control's own preference, none
    // when it has none) in the preset folder, else the default preset; none when that file
    // cannot be read or the name is not a plain file name.
    static std::optional<std::string> presetPath(
        const FileSystem& files, const std::optional<std::string>& lastOpenedPreset);

    // The entries of the preset at `path`, ascending by number. Fails only when the file
    // cannot be read or is not JSON.
    static Result entries(const FileSystem& files, const std::string& path,
                          std::int64_t encoderChannel, std::int64_t pushChannel);

    // The entries of a preset's text, ascending by number. Fails only when it is not JSON.
    static Result entries(std::string_view presetText, std::int64_t encoderChannel,
                          std::int64_t pushChannel);

    // Splits "/devices/<d>/inputs|auxs|outputs/<n>/<control…>" into the channel path and the
    // control; none for a path that names no control of an input, aux or output channel, or
    // that holds a control character.
    static std::optional<Split> split(std::string_view path);
};

}  // namespace veldrin
