#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/EncoderFrames.h"
#include "VeldrinCore/Engine/HoldState.h"
#include "VeldrinCore/Engine/KnobActivity.h"
#include "VeldrinCore/Engine/LayerArray.h"
#include "VeldrinCore/Engine/PanState.h"
#include "VeldrinCore/Engine/WheelState.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Midi/MIDIConnectionState.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/DeviceSetup.h"
#include "VeldrinCore/Model/LEDSnapshot.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Model/TargetStatus.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

struct TwisterSettings;

// One subscription held at a level or value service: the source key (or the mixer path it
// stands for) and the id the service gave.
struct SourceSubscription {
    std::string path;
    Uuid id;
    bool operator==(const SourceSubscription&) const = default;
};

// The hardware button the engine is learning.
enum class LearnableButton { shift, meter };

// Progress of reading the Twister's own settings.
struct TwisterReadState {
    enum class Phase { idle, reading, failed };
    Phase phase = Phase::idle;
    std::string failure;  // the reason, when failed
    bool operator==(const TwisterReadState&) const = default;
};

// Every stored field of one controller's engine. The engine's parts read and write it; the
// published fields announce their changes to the user interface.
struct EngineState {
    // Configuration and undo.
    Published<AppConfig> config;
    std::vector<AppConfig> undoStack;
    std::vector<AppConfig> redoStack;
    // The active setup when each undo and redo step's configuration was current.
    std::vector<std::optional<Uuid>> undoSetupIDs;
    std::vector<std::optional<Uuid>> redoSetupIDs;
    Published<bool> canUndo{false};
    Published<bool> canRedo{false};
    bool recordsUndo = false;
    bool isAdjustingConfig = false;
    std::optional<double> lastChangeAt;  // none: the distant past

    // Layers.
    Published<bool> isShifted{false};
    std::set<int> momentaryShift;
    std::set<int> deviceShifted;

    // The Twister's own settings.
    Published<std::shared_ptr<const TwisterSettings>> twisterSettings;
    Published<TwisterReadState> twisterReadState;

    // Meters.
    Published<bool> isMeterView{false};
    std::map<int, std::string> meteredChannels;
    LayerArray<std::optional<std::uint8_t>> meterValues;

    // Alerts, silenced and inactive controls.
    std::set<int> blinkingIDs;
    std::set<int> silencedIDs;
    std::map<int, std::string> inactiveReasons;

    // Connection and device.
    Published<MIDIConnectionState> connection;
    Published<std::optional<std::string>> deviceNote;
    Published<std::optional<int>> twisterBank;

    // Scenes and setups.
    Published<std::vector<LEDSnapshot>> snapshots;
    Published<std::vector<DeviceSetup>> setups;
    Published<std::optional<Uuid>> activeSetupID;
    std::optional<Uuid> returnSetupID;
    Published<std::optional<Uuid>> currentSnapshotID;
    Published<bool> ledTestEnabled{false};

    // Touch, activity and press state.
    std::map<int, HoldState> holds;
    struct Settling {
        // How long an encoder is de-jittered after a layer change or the end of a hold.
        static constexpr double kWindowSeconds = 2.0;
        EncoderFrames frames;
        double until = 0;
    };
    std::map<int, Settling> settling;
    std::map<int, Task> showLayerTasks;
    std::map<int, Task> syncTasks;
    std::map<int, Task> longPressTasks;
    std::map<int, Task> pendingTaps;
    std::set<int> faderCaught;
};

}  // namespace veldrin
