#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Veldrin/UI/Models/Settings/DragState.h"
#include "Veldrin/UI/Models/Settings/MoveDrop.h"
#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

class ControllerLearner;

// The layout editor of a learned controller, as the Add and Edit Controller pages embed it:
// the "Controls" section (a hint before the first control, else rows of tiles in the order
// the description will list them and how many a row holds at most) and, while a control is
// selected, that control's section (what it sends, its type, name, lights and row mark, and
// moving or removing it). It keeps nothing but the drag in progress: every edit goes at once
// to the learner, addressed by the control's id.
class ControlsEditorModel {
  public:
    static constexpr const char* kHeader = "Controls";
    static constexpr const char* kHint =
        "Touch its first control: the top left one. Turn a knob or fader all the way, press a "
        "pad or button.";
    static constexpr const char* kHintSymbol = "hand.point.up.left";
    static constexpr int kLeastColumns = 1;
    static constexpr int kMostColumns = 16;
    static constexpr const char* kEditingFooter =
        "Click a control, or touch it on the device, to change it; drag to move it. Touching "
        "one that isn't here adds it.";
    static constexpr const char* kSends = "Sends";
    static constexpr const char* kType = "Type";
    static constexpr const char* kName = "Name";
    static constexpr const char* kLightsFollow = "Lights follow its value";
    static constexpr const char* kLightsFollowHelp =
        "Veldrin sends the control its value, for devices that light it to match (a knob's "
        "LED, a pad's light)";
    static constexpr const char* kStartsRow = "Starts a new row";
    static constexpr const char* kEarlier = "Earlier";
    static constexpr const char* kLater = "Later";
    static constexpr const char* kRemove = "Remove";
    static constexpr const char* kEarlierSymbol = "arrow.left";
    static constexpr const char* kLaterSymbol = "arrow.right";
    static constexpr const char* kRemoveSymbol = "trash";

    // The "Type" picker's options, in order; a ring knob or lit fader is none of them.
    struct TypeOption {
        const char* title;
        DeviceProfile::ControlType type;
    };
    static constexpr std::array<TypeOption, 5> kTypeOptions{{
        {"Knob", DeviceProfile::ControlType::knob},
        {"Fader", DeviceProfile::ControlType::fader},
        {"Endless encoder", DeviceProfile::ControlType::encoder},
        {"Pad", DeviceProfile::ControlType::pad},
        {"Button", DeviceProfile::ControlType::button},
    }};

    struct Tile {
        Uuid id;
        std::string label;
        std::string symbol;
        std::string caption;  // "CC 21" or "N 36"
        std::string message;  // the tooltip: "CC 21 · channel 1"
        bool isSelected = false;
        bool isTouched = false;
        bool operator==(const Tile&) const = default;
    };

    struct SelectedControl {
        Uuid id;
        int index = 0;
        std::string header;
        std::string sends;
        std::optional<int> typeOption;  // none for a type the picker doesn't offer
        std::string name;
        std::string namePlaceholder;
        bool lightsFollow = false;
        bool startsRow = false;
        bool canMarkRow = false;
        bool canMoveEarlier = false;
        bool canMoveLater = false;
        bool operator==(const SelectedControl&) const = default;
    };

    struct Shown {
        bool showsHint = false;
        std::vector<std::vector<Tile>> rows;
        int columns = 0;
        std::string columnsTitle;
        std::string footer;
        std::optional<SelectedControl> selected;
        bool operator==(const Shown&) const = default;
    };

    // `isNew`: the page adds a controller (its footer names the most controls it can have).
    ControlsEditorModel(ControllerLearner& learner, bool isNew);

    Shown shown() const;
    // The learner's published state; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler) const;

    // "At most 8 per row".
    static std::string columnsTitle(int columns);
    static std::string addingFooter();
    static std::string_view symbol(DeviceProfile::ControlType type);

    void click(const Uuid& id);
    // Kept within 1…16.
    void setColumns(int columns);
    // The Delete key: removes the selected control, if any.
    void deleteSelected();

    // The selected control's section.
    void setType(int option, const Uuid& id);
    void setName(const std::string& text, const Uuid& id);
    void setLightsFollow(bool on, const Uuid& id);
    void setStartsRow(bool on, const Uuid& id);
    void moveEarlier(const Uuid& id);
    void moveLater(const Uuid& id);
    void remove(const Uuid& id);

    // Dragging a tile: its start, and the drop handler of each tile.
    void startDrag(const Uuid& id) { drag_.id = id; }
    MoveDrop dropOnto(const Uuid& target) { return MoveDrop(learner_, drag_, target); }
    const DragState& drag() const { return drag_; }

  private:
    std::optional<SelectedControl> selectedControl(const std::vector<std::string>& labels) const;

    ControllerLearner& learner_;
    bool isNew_;
    DragState drag_;
};

}  // namespace veldrin
