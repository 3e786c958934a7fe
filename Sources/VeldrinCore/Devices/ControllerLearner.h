#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Midi/MidiEngine.h"

namespace veldrin {

class DeviceProfiles;
class RandomSource;

// Learns a MIDI controller that has no description: it listens to one input while the user
// touches the controls, every new CC or note number (per channel) becomes a control, and the
// values each control sends decide whether it is taken for a knob, an encoder, a pad or a
// button. The user then retypes, relabels, reorders, removes and arranges the controls in rows,
// and saves them as a description into the user's Devices folder. A description saved there
// before can be opened again: its controls become learned controls, touching the controller
// selects them, and saving writes the file back in place.
//
// The setup screens own one learner while they are shown. Destroying it stops it. Main thread
// only.
class ControllerLearner {
  public:
    // Listening adds no control beyond this many; a description lists at most this many.
    static constexpr std::size_t kMaxControls = 64;
    static constexpr int kDefaultColumns = 8;

    // One learned control, held as a description group of one control.
    struct Control {
        Uuid id;
        // `count` absent, the CC or note number a `start` number, `channel` always given.
        DeviceProfile::ControlGroup group;
        bool startsRow = false;
        // For a control taken from an edited description: its position there.
        std::optional<int> origin;
        std::set<int> values;  // every distinct value heard
        std::optional<int> last;
        int repeats = 0;  // how often in a row the value heard equalled the one before

        bool operator==(const Control&) const = default;

        DeviceProfile::ControlType type() const { return group.type; }
        bool isNote() const { return !group.cc && group.note.has_value(); }
        int channel() const;
        std::int64_t number() const;
        const std::optional<std::string>& label() const { return group.label; }
        // "CC 21 · channel 1" or "Note 36 · channel 10".
        std::string message() const;
    };

    ControllerLearner(MidiEngine& midi, DeviceProfiles& profiles, RandomSource& random);
    ~ControllerLearner();
    ControllerLearner(const ControllerLearner&) = delete;
    ControllerLearner& operator=(const ControllerLearner&) = delete;

    // The inputs the user may learn from: the sources no controller takes. The port being
    // learned stays among them, so the screen can go on showing it as the one chosen.
    std::vector<std::string> freePorts() const { return midi_.unclaimedSourceNames(link_.get()); }
    // Plugged-in hardware no controller takes, offered as new controllers.
    std::vector<MidiEngine::UnclaimedDevice> newHardware() const {
        return midi_.unclaimedHardware();
    }
    // Emitted when MIDI devices change, for screens that list ports.
    Signal<>& devicesChanged() { return midi_.devicesChanged; }

    // Starts learning from the source with this display name; the controls learned so far go.
    void listen(const std::string& port);
    // Ends listening or editing. Safe at any time.
    void stop();

    void setType(DeviceProfile::ControlType type, const Uuid& id);
    void setLabel(const std::optional<std::string>& text, const Uuid& id);
    void setLightsFollow(bool on, const Uuid& id);
    void setStartsRow(bool on, const Uuid& id);
    // Puts the control where the one now at `index` stands, counted before the control is
    // taken out (a move down lands just before it); clamped to the list.
    void moveTo(const Uuid& id, std::ptrdiff_t index);
    // Moves the control `offset` places on (back when negative), clamped to the list.
    void moveBy(const Uuid& id, std::ptrdiff_t offset);
    void remove(const Uuid& id);

    // Every control's label in order: its own or its kind's stem, numbered per stem ("Knob 1").
    std::vector<std::string> labels() const;
    // The controls in rows of at most `columns`, a control that starts a row beginning one.
    std::vector<std::vector<Control>> rows() const;
    // Every control's `origin`, in the present order.
    std::vector<std::optional<int>> origins() const;
    // Once the controller's mappings were moved to the present order, that order is where they
    // stand: every control's origin becomes its position, so a later save moves only what
    // changed after it.
    void settleOrigins();

    // Opens a description for editing; the controller's messages reach the learner through
    // the MIDI engine's tap while its driver goes on working.
    void edit(const DeviceProfile& description, const std::optional<std::string>& file);
    // Whether the app offers to edit a description: its file lies in the user's Devices
    // folder and it has neither banks nor bank buttons.
    bool canEdit(const DeviceProfile& description, const std::optional<std::string>& file) const;
    // The same rule for the Devices folder `userFolder`, for screens without a learner.
    static bool canEdit(const DeviceProfile& description, const std::optional<std::string>& file,
                        const std::string& userFolder);
    // The description the learner's present state makes.
    DeviceProfile profile() const;
    // Validates and writes the description; returns its file. Throws the validation problem
    // or `DeviceProfiles::InstallError`.
    std::string save();
    // `save()`, its outcome in `savedFile` or `saveError` ("Couldn't save: …").
    void saveFile();

    // A port name without the " MIDI", " Port 1" and " Bluetooth" endings.
    static std::string cleanName(std::string_view port);
    // Control `index` of `group` as a group of one: its numbers counted on by `index` (an entry
    // of a list, or -1 past its end), everything else as it stands.
    static DeviceProfile::ControlGroup single(const DeviceProfile::ControlGroup& group,
                                              std::int64_t index);

    Published<std::optional<std::string>> port;
    Published<std::string> name;
    Published<std::vector<Control>> controls;
    Published<std::optional<Uuid>> lastTouched;  // setting it also selects
    Published<std::optional<Uuid>> selected;
    Published<int> columns{kDefaultColumns};
    Published<std::optional<std::string>> savedFile;
    Published<std::optional<std::string>> saveError;

    const std::optional<DeviceProfile>& editing() const { return editing_; }
    const std::optional<std::string>& editedFile() const { return editedFile_; }

  private:
    void heard(const MIDIMessage& message);
    void touch(const Uuid& id);
    std::vector<Control> controlsOf(const DeviceProfile& description);
    template <typename Edit>
    void modifyControl(const Uuid& id, Edit&& edit);

    MidiEngine& midi_;
    DeviceProfiles& profiles_;
    RandomSource& random_;
    std::optional<DeviceProfile> editing_;
    std::optional<std::string> editedFile_;
    std::shared_ptr<MIDIDeviceLink> link_;
    std::optional<std::string> tappedDevice_;
    Connection touchSelects_;
};

}  // namespace veldrin
