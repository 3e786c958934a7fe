#include "VeldrinCore/Engine/EngineWheels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "VeldrinCore/Engine/EngineActions.h"
#include "VeldrinCore/Engine/EngineLayers.h"
#include "VeldrinCore/Engine/EngineText.h"
#include "VeldrinCore/Engine/LayerArray.h"
#include "VeldrinCore/Engine/MappingRef.h"
#include "VeldrinCore/Model/AppIdentifiers.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/Local/AppSwitcher.h"
#include "VeldrinCore/Targets/Local/AudioOutputs.h"
#include "VeldrinCore/Targets/OBS/OBSScenes.h"

namespace veldrin {

namespace {

// Clock readings are sums of decimal seconds; this absorbs their rounding.
constexpr double kWheelTimeSlack = 1e-6;

using Item = WheelState::Item;
using AppAction = WheelState::AppAction;

Item placeholder(std::string title, std::string icon) {
    Item item;
    item.title = std::move(title);
    item.icon = std::move(icon);
    return item;
}

Item noChoice() {
    return placeholder("No Choice", "xmark");
}

Item ringItem(std::string title, std::string icon, AppAction action, bool isCurrent) {
    Item item = placeholder(std::move(title), std::move(icon));
    item.appAction = action;
    item.isCurrent = isCurrent;
    return item;
}

}  // namespace

// Relative turns.

void EngineWheels::wheelStepped(int slot, double delta) {
    const int layer = uses_.layers.activeID(slot);
    if (openID_ == layer) {
        if (std::isfinite(delta)) exactTravel_ += delta;
        const int step = stepCount(exactTravel_, travelPerItem());
        if (step != step_) moveSelection(step);
        scheduleWheelTimeout();
        return;
    }
    if (closedRecently(layer, kClosedTurnSeconds)) return;
    // This step only opens the wheel.
    openWheel(slot, false);
}

// Absolute turns.

void EngineWheels::wheelTurned(std::uint8_t raw, int slot) {
    const int layer = uses_.layers.activeID(slot);
    const int value = raw;
    if (openID_ == layer) {
        if (lastRaw_) {
            const int change = value - *lastRaw_;
            // A larger jump is the encoder being parked or wrapping, not travel.
            if (std::abs(change) <= kLargestCountedJump) travel_ += change;
        }
        lastRaw_ = value;
        scheduleWheelPark(layer);
        const int step = stepCount(travel_, travelPerItem());
        if (step != step_) moveSelection(step);
        scheduleWheelTimeout();
        return;
    }
    scheduleWheelPark(layer);
    const double now = uses_.clock.now();
    if (closedRecently(layer, kClosedTurnSeconds)) return;
    // A single message never opens a wheel (a knock on the knob); two close together do.
    if (nudge_ && nudge_->id == layer && now - nudge_->at < kNudgeSeconds - kWheelTimeSlack) {
        nudge_.reset();
        openWheel(slot, false);
        lastRaw_ = value;
        return;
    }
    nudge_ = Mark{layer, now};
}

// Pushes.

void EngineWheels::wheelPushed(int slot, bool isPressed, bool isToggle) {
    const int layer = uses_.layers.activeID(slot);
    if (isToggle) {
        if (closedRecently(layer, kClosedToggleSeconds)) return;
        if (openID_ != layer) {
            openWheel(slot, false);
            return;
        }
        if (MappingRef(uses_.configSource.config(), layer)->wheelChoosesOnPause && openAppRing())
            return;
        closeWheel(true);
        return;
    }
    if (openID_ != layer) {
        if (isPressed) openWheel(slot, true);
        return;
    }
    if (!isPressed) {
        longPress_.reset();
        if (swallowsRelease_) {
            swallowsRelease_ = false;
            return;
        }
        closeWheel(true);
        return;
    }
    const auto& shown = *wheel_;
    if (shown && !shown->app) {
        const Item* selected = shown->selectedItem();
        if (selected && selected->appBundleID()) {
            if (MappingRef(uses_.configSource.config(), layer)->wheelChoosesOnPause) {
                if (openAppRing()) {
                    swallowsRelease_ = true;
                    return;
                }
            } else {
                longPress_ = uses_.scheduler.after(kAppHoldSeconds,
                                                   [this, layer] { chooseAfterLongPress(layer); });
                const double opensAt = uses_.clock.now() + kAppHoldSeconds;
                wheel_.modify([&](auto& wheel) { wheel->opensAppAt = opensAt; });
            }
        }
    }
    isHeld_ = true;
    scheduleWheelTimeout();
}

void EngineWheels::chooseAfterLongPress(int layer) {
    if (openID_ != layer) return;
    if (openAppRing()) swallowsRelease_ = true;
}

// Opening.

void EngineWheels::openWheel(int slot, bool held) {
    if (openID_) closeWheel(false);
    const EncoderMapping mapping = uses_.configSource.config().mapping(uses_.layers.activeID(slot));
    const int layer = static_cast<int>(mapping.id);
    openID_ = layer;
    base_ = 0;
    step_ = 0;
    travel_ = 0;
    exactTravel_ = 0.0;
    isHeld_ = held;
    list_.reset();
    swallowsRelease_ = false;

    const WheelSource source = mapping.effectiveWheelSource();
    if (source == WheelSource::appSwitcher) {
        uses_.appSwitcher.open();
    } else {
        WheelState wheel;
        wheel.slot = layer;
        wheel.items = wheelItems(mapping);
        if (source == WheelSource::runningApps) {
            // The wheel starts on the app in front.
            const auto current = std::find_if(wheel.items.begin(), wheel.items.end(),
                                              [](const Item& item) { return item.isCurrent; });
            if (current != wheel.items.end()) {
                wheel.selected = static_cast<int>(current - wheel.items.begin());
            }
        }
        wheel.isHeld = held;
        base_ = wheel.selected;
        wheel_ = std::move(wheel);
    }
    lastRaw_.reset();
    scheduleWheelPark(layer);
    scheduleWheelTimeout();
}

std::vector<Item> EngineWheels::wheelItems(const EncoderMapping& mapping) const {
    const auto& hooks = uses_.actions.hooks();
    // A wheel that has just opened selects nothing.
    std::vector<Item> items{noChoice()};
    switch (mapping.effectiveWheelSource()) {
        case WheelSource::custom: {
            const auto count = std::min(mapping.wheelItems.size(), kCustomLimit);
            for (std::size_t i = 0; i < count; ++i) {
                const GestureAction& action = mapping.wheelItems[i];
                if (!action.isNone()) items.push_back(uses_.actions.describe(action));
            }
            break;
        }
        case WheelSource::audioOutputs: {
            const auto current = uses_.audioOutputs.currentOutputUID();
            auto outputs = uses_.audioOutputs.outputs(false);
            if (outputs.size() > kOutputLimit) outputs.resize(kOutputLimit);
            for (const auto& output : outputs) {
                Item item = placeholder(output.name, outputIcon(output.name));
                item.action = GestureAction::setOutputDevice(output.uid);
                item.isCurrent = current && *current == output.uid;
                items.push_back(std::move(item));
            }
            break;
        }
        case WheelSource::runningApps: {
            const auto front = uses_.workspace.frontmostApplication();
            std::vector<Item> apps;
            for (const auto& app : uses_.workspace.runningApplications()) {
                if (apps.size() == kRunningAppLimit) break;
                if (app.identifier.empty() || app.identifier == AppIdentifiers::veldrin) continue;
                Item item =
                    placeholder(app.name.empty() ? "App" : app.name, "app:" + app.identifier);
                item.action = GestureAction::openApp(app.identifier);
                item.isCurrent = front && front->identifier == app.identifier;
                apps.push_back(std::move(item));
            }
            // Running apps need no empty first choice: the wheel starts on the app in front.
            if (!apps.empty()) return apps;
            break;
        }
        case WheelSource::appSwitcher:
            return {};
        case WheelSource::obsScenes: {
            const auto& obs = uses_.obsScenes;
            if (!obs.isConnected()) {
                items.push_back(placeholder("OBS isn't connected", "exclamationmark.triangle"));
                break;
            }
            const auto current = obs.currentScene();
            auto scenes = obs.scenes();
            if (scenes.size() > kOBSSceneLimit) scenes.resize(kOBSSceneLimit);
            for (const auto& name : scenes) {
                Item item = placeholder(name, "rectangle.on.rectangle");
                item.action = GestureAction::obsScene(name);
                item.isCurrent = current == name;
                items.push_back(std::move(item));
            }
            break;
        }
        case WheelSource::setups: {
            auto setups = hooks.setupList();
            if (setups.empty()) {
                items.push_back(placeholder("No setups yet", "rectangle.stack"));
                break;
            }
            if (setups.size() > kSetupLimit) setups.resize(kSetupLimit);
            for (const auto& setup : setups) {
                Item item = placeholder(setup.name, "rectangle.stack");
                item.action = GestureAction::switchSetup(setup.id);
                item.isCurrent = hooks.activeSetupID() == setup.id;
                items.push_back(std::move(item));
            }
            break;
        }
        case WheelSource::scenes: {
            auto scenes = hooks.sceneList();
            if (scenes.empty()) {
                items.push_back(placeholder("No scenes yet", "theatermasks"));
                break;
            }
            if (scenes.size() > kSceneLimit) scenes.resize(kSceneLimit);
            for (const auto& scene : scenes) {
                Item item = placeholder(scene.name, "theatermasks");
                item.action = GestureAction::recallScene(scene.id);
                item.isCurrent = hooks.currentSceneID() == scene.id;
                items.push_back(std::move(item));
            }
            break;
        }
    }
    return items;
}

// Moving the selection: always from the base and the total count, so turning back retraces
// the same items.

void EngineWheels::moveSelection(int step) {
    const int delta = step - step_;
    step_ = step;
    if (*wheel_) {
        wheel_.modify([&](auto& wheel) {
            const auto count = static_cast<std::int64_t>(wheel->items.size());
            if (count == 0) return;
            const std::int64_t index = static_cast<std::int64_t>(base_) + step;
            wheel->selected = static_cast<int>(((index % count) + count) % count);
        });
        return;
    }
    auto& switcher = uses_.appSwitcher;
    if (!switcher.isOpen()) return;
    for (int i = 0; i < std::abs(delta); ++i) switcher.step(delta > 0);
}

double EngineWheels::travelPerItem() const {
    const double sensitivity = uses_.configSource.config().wheelSensitivity;
    // A sensitivity that is not positive would make every item infinitely far.
    return kTravelPerItem / (sensitivity > 0 ? sensitivity : 1.0);
}

int EngineWheels::stepCount(double travel, double perItem) {
    // Rounded towards minus infinity: −0.2 items counts as −1.
    const double steps = std::floor(travel / perItem);
    if (!std::isfinite(steps)) return 0;
    return static_cast<int>(std::clamp(steps, -1e9, 1e9));
}

bool EngineWheels::closedRecently(int layer, double window) const {
    const auto& closed = closed_;
    return closed && closed->id == layer &&
           uses_.clock.now() - closed->at < window - kWheelTimeSlack;
}

// Parking: an encoder with a ring goes back to the middle, so it can always turn both ways.

void EngineWheels::scheduleWheelPark(int layer) {
    parkLayer_ = layer;
    schedule(parkTask_, park_, kParkSeconds, &EngineWheels::parkFired);
}

void EngineWheels::parkFired() {
    if (!LayerArray<int>::isValid(parkLayer_)) return;
    // The parked encoder turns on from the middle.
    if (MappingRef(uses_.configSource.config(), parkLayer_)->isWheel() &&
        uses_.layers.parkWheelEncoder(parkLayer_)) {
        lastRaw_ = 64;
    }
}

// Timeout and pause to choose.

bool EngineWheels::mayChooseByPause() const {
    if (const auto& shown = *wheel_) {
        const Item* item = shown->selectedItem();
        if (!item) return false;
        if (item->appAction) {
            // Quit and Back need a press.
            return *item->appAction == AppAction::show || *item->appAction == AppAction::hide;
        }
        return item->action.has_value();
    }
    return uses_.appSwitcher.isOpen();
}

void EngineWheels::scheduleWheelTimeout() {
    if (!openID_) {
        timeoutTask_.reset();
        return;
    }
    const bool chooses = !isHeld_ && mayChooseByPause() &&
                         MappingRef(uses_.configSource.config(), *openID_)->wheelChoosesOnPause;
    if (*wheel_) {
        const double now = uses_.clock.now();
        wheel_.modify([&](auto& wheel) {
            wheel->isHeld = isHeld_;
            const Item* item = wheel->selectedItem();
            if (!item || !item->appBundleID()) wheel->opensAppAt.reset();
            wheel->choosesAt = chooses ? std::optional<double>(now + kChooseSeconds) : std::nullopt;
            wheel->chooseDelay = kChooseSeconds;
        });
    }
    timeoutChooses_ = chooses;
    schedule(timeoutTask_, timeout_, chooses ? kChooseSeconds : kIdleCloseSeconds,
             &EngineWheels::timeoutFired);
}

void EngineWheels::timeoutFired() {
    // While the push is held, the wheel stays open until the release.
    if (isHeld_) return;
    closeWheel(timeoutChooses_);
}

void EngineWheels::schedule(Task& task, Deadline& deadline, double seconds, Handler handler) {
    deadline.due = uses_.clock.now() + seconds;
    if (task.isActive() && deadline.firesAt <= deadline.due + kWheelTimeSlack) return;
    arm(task, deadline, seconds, handler);
}

void EngineWheels::arm(Task& task, Deadline& deadline, double seconds, Handler handler) {
    deadline.firesAt = uses_.clock.now() + seconds;
    task = uses_.scheduler.after(seconds, [this, &task, &deadline, handler] {
        const double left = deadline.due - uses_.clock.now();
        if (left > kWheelTimeSlack) {
            arm(task, deadline, left, handler);
            return;
        }
        (this->*handler)();
    });
}

// The app ring.

bool EngineWheels::openAppRing() {
    const auto& shown = *wheel_;
    if (!shown || shown->app) return false;
    const Item* selected = shown->selectedItem();
    const auto app = selected ? selected->appBundleID() : std::nullopt;
    if (!app) return false;
    longPress_.reset();

    WheelState list = *shown;
    list.choosesAt.reset();
    list.isHeld = false;
    const std::string title = selected->title;

    std::optional<Workspace::RunningApplication> running;
    std::optional<Workspace::RunningApplication> front;
    for (const auto& candidate : uses_.workspace.runningApplications()) {
        if (candidate.identifier != *app) continue;
        running = candidate;
        break;
    }
    front = uses_.workspace.frontmostApplication();
    WheelState ring;
    ring.slot = list.slot;
    ring.items.push_back(ringItem("Back", "arrow.uturn.backward", AppAction::back, false));
    if (running) {
        const bool isActive = front && front->identifier == *app;
        ring.items.push_back(
            ringItem("Show", "macwindow", AppAction::show, isActive && !running->isHidden));
        ring.items.push_back(ringItem("Hide", "eye.slash", AppAction::hide, running->isHidden));
        ring.items.push_back(ringItem("Quit", "power", AppAction::quit, false));
    } else {
        ring.items.push_back(ringItem("Open", "arrow.up.forward.app", AppAction::show, false));
    }
    ring.selected = 1;
    ring.app = *app;
    ring.appName = title;

    list_ = std::move(list);
    wheel_ = std::move(ring);
    base_ = 1;
    step_ = 0;
    travel_ = 0;
    exactTravel_ = 0.0;
    isHeld_ = false;
    scheduleWheelTimeout();
    return true;
}

void EngineWheels::closeAppRing() {
    if (!list_) return;
    WheelState list = std::move(*list_);
    list_.reset();
    base_ = list.selected;
    step_ = 0;
    travel_ = 0;
    exactTravel_ = 0.0;
    isHeld_ = false;
    wheel_ = std::move(list);
    scheduleWheelTimeout();
}

// Closing and choosing.

void EngineWheels::closeWheel(bool runSelected) {
    if (!openID_) return;
    const int id = *openID_;
    if (runSelected && *wheel_ && (*wheel_)->app) {
        const Item* item = (*wheel_)->selectedItem();
        if (item && item->appAction == AppAction::back) {
            closeAppRing();
            return;
        }
    }
    timeoutTask_.reset();
    longPress_.reset();
    list_.reset();
    openID_.reset();
    isHeld_ = false;
    closed_ = Mark{id, uses_.clock.now()};
    scheduleWheelPark(id);
    uses_.appSwitcher.close(runSelected);

    if (!*wheel_) return;
    const WheelState shown = **wheel_;
    wheel_ = std::nullopt;
    if (!runSelected) return;
    const Item* item = shown.selectedItem();
    if (!item) return;
    const int slot = id % AppConfig::slotCount;
    auto& actions = uses_.actions;
    if (item->appAction && shown.app) {
        actions.perform(*item->appAction, *shown.app, shown.appName, slot);
        return;
    }
    if (!item->action) return;
    const EncoderMapping mapping = uses_.configSource.config().mapping(id);
    // The app in front is already there.
    if (mapping.effectiveWheelSource() == WheelSource::runningApps && item->isCurrent) return;
    // An app control has no target to act through: its setups and scenes switch directly.
    if (mapping.kind == TargetKind::app && actions.runSceneOrSetup(*item->action, id)) return;
    actions.perform(*item->action, slot);
}

}  // namespace veldrin
