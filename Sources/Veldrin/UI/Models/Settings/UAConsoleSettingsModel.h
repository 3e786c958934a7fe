#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Settings/SettingsStatus.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/UA/UAMidiControlImport.h"

namespace veldrin {

class ControlEngine;
class UAImportModel;
class UAMixerCatalog;
struct AppConfig;
struct UAChannel;

// The UA Console page's own sections. "Connection": whether the UA Mixer Engine behind UAD
// Console answers, with its interfaces and number of channels, and reloading the channel
// catalog. "Import from UA Midi Control": the Twister mappings of UA Midi Control's preset,
// each shown with the knob it goes to, imported onto the engine's knobs in one step; after an
// import, while UA Midi Control runs, an offer to quit it so both apps don't answer the same
// knobs. Everything is read from the catalog, the import model and the engine at each drawing.
class UAConsoleSettingsModel {
  public:
    struct Services {
        // The main engine, whose knobs the import writes.
        ControlEngine& engine;
        UAMixerCatalog& catalog;
        UAImportModel& imports;
        // Finds and quits UA Midi Control; none: no quit row.
        Workspace* workspace = nullptr;
    };

    static constexpr const char* kConnectionHeader = "Connection";
    static constexpr const char* kConnectionFooter =
        "UA Console knobs talk to the UA Mixer Engine behind UAD Console, on this computer. "
        "Turning sets a fader, send, pan or monitor level; pushing toggles mute, solo, a send "
        "and so on. The knob follows changes made in Console or on the Apollo.";
    static constexpr const char* kConsoleLabel = "UAD Console";
    static constexpr const char* kReloadChannels = "Reload Channels";
    static constexpr const char* kImportHeader = "Import from UA Midi Control";
    static constexpr const char* kImportFooter =
        "Each Twister mapping in UA Midi Control's preset goes to the knob with the same MIDI "
        "number, which becomes an unlocked UA Console knob. Names, icons and colors stay.";
    static constexpr const char* kNoPreset =
        "No UA Midi Control preset found in Documents › UA Midi Control.";
    static constexpr const char* kQuitNote =
        "Quit UA Midi Control (and keep it from opening at login) so both apps don't answer the "
        "same knobs.";
    static constexpr const char* kQuit = "Quit UA Midi Control";

    // One entry of the preset: the knob it goes to (or that none uses its number) and the
    // channel and controls it drives.
    struct ImportRow {
        std::string label;
        bool labelIsSecondary = false;  // no knob uses the number
        std::string value;
        bool operator==(const ImportRow&) const = default;
    };

    struct Shown {
        SettingsStatus connection;
        bool isLoading = false;
        bool canReload = false;
        // The import section shows the first of: the read error (orange), a note (no preset,
        // or none of its mappings are the Twister's), or the rows with the import button.
        std::optional<std::string> importError;
        std::optional<std::string> importNote;
        std::vector<ImportRow> rows;
        std::optional<std::string> importedText;  // "Imported 14 knobs", once imported
        std::optional<std::string> importButton;  // "Import 16 Knobs", while rows are listed
        // The running UA Midi Control, offered to quit once an import ran.
        std::optional<Workspace::RunningApplication> uaMidiControl;

        bool operator==(const Shown&) const = default;
    };

    explicit UAConsoleSettingsModel(Services services);

    Shown shown() const;
    // The catalog, the import model and the engine's configuration; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler);

    // The sections came into view: the catalog watches the connection and loads once, and the
    // preset is looked for and read again.
    void appeared();
    void reloadChannels();
    // Writes the preset's entries onto the knobs (one configuration change) and counts them.
    void importKnobs();
    // Asks UA Midi Control, as found when the row was drawn, to quit.
    void quit(const Workspace::RunningApplication& application);

    // "Not running", "Connected", "Connected · Apollo · 24 channels".
    static std::string connectionText(bool isConnected, const std::vector<UAChannel>& channels);
    // The knob whose turn, else whose push, uses `number`: its slot.
    static std::optional<std::int64_t> knobSlot(const AppConfig& config, std::int64_t number);
    // "Bank 2 · Knob 2 · Drums"; "MIDI 9 (no knob uses it)".
    static ImportRow importRow(const AppConfig& config, const UAMixerCatalog& catalog,
                               const UAMidiControlImport::Entry& entry);
    // "Import 1 Knob", "Imported 14 knobs".
    static std::string importButtonTitle(std::size_t count);
    static std::string importedText(std::int64_t count);

  private:
    Services services_;
};

}  // namespace veldrin
