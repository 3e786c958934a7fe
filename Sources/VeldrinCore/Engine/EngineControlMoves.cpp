#include "VeldrinCore/Engine/EngineControlMoves.h"

#include <set>

#include "VeldrinCore/Drivers/ControllerDriver.h"
#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"
#include "VeldrinCore/Engine/EngineFeedback.h"

namespace veldrin {

namespace {

constexpr int kControlPositions = AppConfig::encodersPerBank;

// The former position of the control now at `control`, when it had a valid one.
std::optional<int> formerPosition(const std::vector<std::optional<int>>& moves, int control) {
    if (control >= static_cast<int>(moves.size())) return std::nullopt;
    const auto& former = moves[static_cast<std::size_t>(control)];
    if (!former || *former < 0 || *former >= kControlPositions) return std::nullopt;
    return former;
}

// The first main-layer mapping not yet written whose `number` (read by `numberOf`) matches.
template <typename Number>
EncoderMapping* firstFree(AppConfig& config, std::int64_t number,
                          const std::set<std::int64_t>& written, Number numberOf) {
    for (auto& mapping : config.mappings) {
        if (numberOf(mapping) == number && !written.contains(mapping.id)) return &mapping;
    }
    return nullptr;
}

}  // namespace

std::vector<std::optional<int>> EngineControlMoves::slotSources(
    const std::vector<std::optional<int>>& moves) {
    std::vector<std::optional<int>> sources(static_cast<std::size_t>(AppConfig::slotCount));
    for (int bank = 0; bank < AppConfig::bankCount; ++bank) {
        for (int control = 0; control < kControlPositions; ++control) {
            const auto slot = static_cast<std::size_t>(AppConfig::slot(bank, control));
            if (slot >= sources.size()) continue;
            if (const auto former = formerPosition(moves, control)) {
                sources[slot] = static_cast<int>(AppConfig::slot(bank, *former));
            }
        }
    }
    return sources;
}

void EngineControlMoves::moveControls(const std::vector<std::optional<int>>& moves) {
    const auto sources = slotSources(moves);
    const AppConfig& old = uses_.configSource.config();
    AppConfig moved = old;
    for (std::size_t index = 0; index < sources.size(); ++index) {
        const auto slot = static_cast<std::int64_t>(index);
        EncoderMapping main = EncoderMapping::factoryDefault(slot);
        EncoderMapping shift = main;
        if (const auto& source = sources[index]) {
            const auto from = static_cast<std::size_t>(*source);
            if (from < old.mappings.size()) main = old.mappings[from];
            if (from < old.shiftMappings.size()) shift = old.shiftMappings[from];
        }
        main.id = slot;
        shift.id = slot + AppConfig::slotCount;
        moved.setMapping(main);
        moved.setMapping(shift);
    }
    uses_.configSource.setConfig(std::move(moved));
    if (uses_.moveStored) uses_.moveStored(sources);
}

std::vector<std::int64_t> EngineControlMoves::importUAMidiControl(
    const std::vector<UAMidiControlImport::Entry>& entries) {
    AppConfig config = uses_.configSource.config();
    std::vector<std::int64_t> written;
    std::set<std::int64_t> taken;
    for (const auto& entry : entries) {
        EncoderMapping* target = firstFree(config, entry.number, taken,
                                           [](const EncoderMapping& m) { return m.encoderCC; });
        if (target == nullptr) {
            target = firstFree(config, entry.number, taken,
                               [](const EncoderMapping& m) { return m.pushCC; });
        }
        if (target == nullptr) continue;
        target->isLocked = false;
        target->kind = TargetKind::uaConsole;
        target->parameter = entry.channel;
        target->uaTurn = entry.turn;
        target->uaPush = entry.push;
        taken.insert(target->id);
        written.push_back(target->id);
    }
    uses_.configSource.setConfig(std::move(config));
    return written;
}

std::optional<EngineControlMoves::Description> EngineControlMoves::deviceDescription() const {
    const auto* described = dynamic_cast<const ProfileDriver*>(&uses_.driver);
    if (!described) return std::nullopt;
    return Description{described->description(), described->descriptionFile()};
}

std::optional<std::string> EngineControlMoves::descriptionReplacingBuiltIn() const {
    const auto* described = dynamic_cast<const ProfileDriver*>(&uses_.driver);
    if (!described || !described->replacesBuiltIn()) return std::nullopt;
    return described->descriptionFile();
}

std::shared_ptr<LPD8Hardware> EngineControlMoves::lpd8Hardware() const {
    return uses_.driver.hardware();
}

std::optional<std::string> EngineControlMoves::pairingName() const {
    return uses_.driver.pairingName();
}

bool EngineControlMoves::isPaired() const {
    return uses_.driver.isPaired();
}

void EngineControlMoves::setPaired(bool paired) {
    if (paired == isPaired()) return;
    uses_.changed.notify();
    uses_.driver.setPaired(paired);
    uses_.driver.controlsChanged();
    uses_.feedback.resyncLEDs();
}

}  // namespace veldrin
