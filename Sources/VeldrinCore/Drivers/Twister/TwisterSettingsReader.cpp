#include "VeldrinCore/Drivers/Twister/TwisterSettingsReader.h"

#include <memory>
#include <set>
#include <string>

#include "VeldrinCore/Midi/MIDIDeviceLink.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

// The animation channels the driver lowers brightness on (ring 6, switch 3).
constexpr int kDriverRingAnimationChannel = 6;
constexpr int kDriverSwitchAnimationChannel = 3;

bool hasLiveTarget(const EncoderMapping& mapping) {
    return mapping.kind != TargetKind::none && !mapping.isLocked;
}

}  // namespace

TwisterSettingsReader::TwisterSettingsReader(Scheduler& scheduler, const Clock& clock,
                                             Connection connection)
    : scheduler_(scheduler),
      clock_(clock),
      connection_(std::move(connection)),
      readingKnobs_(TwisterSettings::knobCount) {}

MIDIDeviceLink* TwisterSettingsReader::connectedLink() const {
    MIDIDeviceLink* link = connection_.link ? connection_.link() : nullptr;
    return link && link->state().isConnected() ? link : nullptr;
}

void TwisterSettingsReader::report(const ControllerEvent& event) const {
    if (connection_.report) connection_.report(event);
}

// MARK: Reading

void TwisterSettingsReader::readSettings() {
    MIDIDeviceLink* link = connectedLink();
    if (!link || isReading_) return;
    rereadTask_.cancel();
    isReading_ = true;
    report(ControllerEvent::SettingsReadStarted{});

    readingGlobal_.reset();
    readingKnobs_.assign(TwisterSettings::knobCount, std::nullopt);
    readingParts_.clear();
    readRound_ = 0;

    // Round 0 asks for the global settings and knob 1 only; a Twister that answers gets the
    // rest of its knobs asked for one by one in the next round.
    link = connectedLink();  // the engine may have reacted to the start
    if (link) {
        link->sendSysEx(TwisterSysEx::globalRequest);
        link->sendSysEx(*TwisterSysEx::knobRequest(0));
    }
    scheduleQuietCheck();
}

void TwisterSettingsReader::receiveSysEx(std::span<const std::uint8_t> bytes) {
    const auto reply = TwisterSysEx::decode(bytes);
    if (!reply) return;
    if (!isReading_) {
        // The Twister announces its global settings after they were changed on it.
        if (reply->globalValue()) scheduleReread();
        return;
    }
    if (const auto* global = reply->globalValue()) {
        readingGlobal_ = TwisterSysEx::global(global->values);
    } else if (const auto* part = reply->knobPartValue()) {
        if (part->slot < 0 || part->slot >= TwisterSettings::knobCount) return;
        if (auto knob = TwisterSysEx::joinKnobPart(*part, readingParts_)) {
            readingKnobs_[static_cast<std::size_t>(part->slot)] = std::move(*knob);
        }
    }
    scheduleQuietCheck();
}

void TwisterSettingsReader::scheduleQuietCheck() {
    readQuietTask_ = scheduler_.after(kQuietSeconds, [this] { quietStep(); });
}

void TwisterSettingsReader::scheduleReread() {
    rereadTask_ = scheduler_.after(kRereadSeconds, [this] { readSettings(); });
}

void TwisterSettingsReader::quietStep() {
    std::vector<int> missing;
    for (int slot = 0; slot < TwisterSettings::knobCount; ++slot) {
        if (!readingKnobs_[static_cast<std::size_t>(slot)]) missing.push_back(slot);
    }
    if (!readingGlobal_ && static_cast<int>(missing.size()) == TwisterSettings::knobCount) {
        isReading_ = false;
        report(ControllerEvent::SettingsReadFailed{std::string(kNoAnswerText)});
        return;
    }
    if (readingGlobal_ && missing.empty()) {
        finish(0);
        return;
    }
    MIDIDeviceLink* link = connectedLink();
    if (readRound_ < kMaxRetryRounds && link) {
        ++readRound_;
        if (!readingGlobal_) link->sendSysEx(TwisterSysEx::globalRequest);
        requestInTurn(std::move(missing));
        scheduleQuietCheck();
        return;
    }
    finish(static_cast<int>(missing.size()));
}

// One request per slot, spaced out so the Twister can keep up; the first goes out on the
// next turn of the loop. A request whose link has gone is skipped.
void TwisterSettingsReader::requestInTurn(std::vector<int> slots) {
    std::erase_if(requestTasks_, [](const Task& task) { return !task.isActive(); });
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int slot = slots[i];
        requestTasks_.push_back(
            scheduler_.after(static_cast<double>(i) * kRequestSpacingSeconds, [this, slot] {
                MIDIDeviceLink* link = connection_.link ? connection_.link() : nullptr;
                if (!link) return;
                if (const auto request = TwisterSysEx::knobRequest(slot)) link->sendSysEx(*request);
            }));
    }
}

void TwisterSettingsReader::finish(int missing) {
    isReading_ = false;
    auto settings = std::make_shared<TwisterSettings>();
    settings->global = readingGlobal_.value_or(TwisterSettings::Global{});
    settings->knobs = readingKnobs_;
    settings->readAt = clock_.date() - kSecondsFrom1970To2001;
    report(ControllerEvent::SettingsRead{std::move(settings), missing});
}

// MARK: Problems

std::vector<TwisterProblem> TwisterSettingsReader::problems(const TwisterSettings& settings,
                                                            const AppConfig& config) {
    std::vector<TwisterProblem> found;
    const std::size_t checkable =
        std::min(settings.knobs.size(), static_cast<std::size_t>(AppConfig::slotCount));
    for (std::size_t i = 0; i < checkable; ++i) {
        const auto& knob = settings.knobs[i];
        if (!knob) continue;
        const auto slot = static_cast<std::int64_t>(i);
        if (!hasLiveTarget(config.mapping(slot)) &&
            !hasLiveTarget(config.mapping(slot + AppConfig::slotCount))) {
            continue;
        }
        const int problemSlot = static_cast<int>(i);
        if (!knob->encoderType.isAbsoluteCC()) {
            found.push_back({problemSlot, "Sends " + knob->encoderType.label() +
                                              " when turned; Veldrin needs CC."});
        }
        if (!knob->switchSendsMIDI()) {
            found.push_back({problemSlot, "Its push is set to " + knob->switchAction.label() +
                                              ", so presses don't reach Veldrin."});
        }
    }

    std::set<int> channels;
    for (const auto& knob : settings.knobs) {
        if (knob) channels.insert(knob->encoderChannel);
    }
    if (channels.size() > 1) {
        found.push_back(
            {std::nullopt, "Knobs turn on different MIDI channels; Veldrin listens on channel " +
                               std::to_string(config.encoderChannel) + " only."});
    }

    const auto& global = settings.global;
    if (global.ringAnimationChannel &&
        *global.ringAnimationChannel != kDriverRingAnimationChannel) {
        found.push_back({std::nullopt, "Ring animations are on channel " +
                                           std::to_string(*global.ringAnimationChannel) +
                                           "; Veldrin sends them on channel " +
                                           std::to_string(kDriverRingAnimationChannel) +
                                           ", so blinking and dimming won't work."});
    }
    if (global.switchAnimationChannel &&
        *global.switchAnimationChannel != kDriverSwitchAnimationChannel) {
        found.push_back({std::nullopt, "Switch LED animations are on channel " +
                                           std::to_string(*global.switchAnimationChannel) +
                                           "; Veldrin sends them on channel " +
                                           std::to_string(kDriverSwitchAnimationChannel) +
                                           ", so blinking and dimming won't work."});
    }
    return found;
}

}  // namespace veldrin
