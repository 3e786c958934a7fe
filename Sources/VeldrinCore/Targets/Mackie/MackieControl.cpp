#include "VeldrinCore/Targets/Mackie/MackieControl.h"

#include <algorithm>

#include "VeldrinCore/Targets/Mackie/MackieLog.h"

namespace veldrin {
namespace {

int heldExtenders(std::int64_t count) {
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, MackieControl::maxExtenders));
}

}  // namespace

MackieControl::MackieControl(Dependencies dependencies)
    : midi_(dependencies.midi),
      scheduler_(dependencies.scheduler),
      defaults_(dependencies.defaults) {
    // The stored count is held to 0…3 but not written back.
    extenderCount_ = heldExtenders(defaults_.integerValue(kExtendersKey).value_or(0));
    for (int i = 0; i < unitCount; ++i) {
        surfaces_[static_cast<std::size_t>(i)] = std::make_unique<MackieSurface>(i, scheduler_);
        MackieSurface& unit = surface(i);
        unit.send = [this, i](std::span<const std::uint8_t> bytes) {
            if (static_cast<std::size_t>(i) < ports_.size())
                ports_[static_cast<std::size_t>(i)]->send(bytes);
        };
        unit.onMeter = [this, i](int strip, double level) { routeMeter(i, strip, level); };
        forwardChanges(unit);
    }
    forwarding_.push_back(extenderCount_.changed.connect([this](const int&) { changed(); }));
}

MackieControl::~MackieControl() {
    forwarding_.clear();
    for (auto& unit : surfaces_) {
        unit->send = nullptr;
        unit->onMeter = nullptr;
    }
    while (!ports_.empty()) ports_.pop_back();
    if (isStarted_) midi_.disposeClient();
}

std::string MackieControl::portName(int extender) {
    if (extender == 0) return kPortName;
    return std::string(kPortName) + " XT " + std::to_string(extender);
}

void MackieControl::forwardChanges(MackieSurface& unit) {
    const auto forward = [this](const auto&) { changed(); };
    forwarding_.push_back(unit.strips.changed.connect(forward));
    forwarding_.push_back(unit.assignment.changed.connect(forward));
    forwarding_.push_back(unit.displayLines.changed.connect(forward));
    forwarding_.push_back(unit.isFlipped.changed.connect(forward));
    forwarding_.push_back(unit.modeDisplay.changed.connect(forward));
    forwarding_.push_back(unit.isOnline.changed.connect(forward));
}

void MackieControl::setExtenderCount(int count) {
    const int held = heldExtenders(count);
    if (held == *extenderCount_) return;
    defaults_.setInteger(kExtendersKey, held);
    extenderCount_ = held;
    if (isStarted_) makePorts();
}

bool MackieControl::isOnline() const {
    return *surface(0).isOnline;
}

std::vector<int> MackieControl::offlineExtenders() const {
    std::vector<int> offline;
    for (int extender = 1; extender <= *extenderCount_; ++extender) {
        if (!*surface(extender).isOnline) offline.push_back(extender);
    }
    return offline;
}

std::pair<int, int> MackieControl::unitAndStrip(std::int64_t track) {
    const auto held = std::clamp<std::int64_t>(track, 1, unitCount * MackieSurface::stripCount);
    return {static_cast<int>((held - 1) / MackieSurface::stripCount),
            static_cast<int>((held - 1) % MackieSurface::stripCount)};
}

MackieControl::StripRef MackieControl::strip(std::int64_t track) {
    const auto [unit, strip] = unitAndStrip(track);
    return StripRef{surface(unit), strip};
}

std::string MackieControl::name(std::int64_t track) const {
    const auto [unit, strip] = unitAndStrip(track);
    return (*surface(unit).strips)[static_cast<std::size_t>(strip)].name;
}

std::optional<MidiSystemError> MackieControl::start() {
    if (isStarted_) return std::nullopt;
    defaults_.setBool(kUsedKey, true);
    if (auto error = midi_.createClient(kPortName, nullptr)) {
        if (startFailure_ != error) {
            mackieLog().error("Can't start the Mackie Control emulation: {} failed ({})",
                              publicText(error->operation), publicText(error->reason));
        }
        startFailure_ = error;
        return error;
    }
    startFailure_.reset();
    isStarted_ = true;
    makePorts();
    return std::nullopt;
}

std::optional<MidiSystemError> MackieControl::startIfUsed() {
    if (!defaults_.boolValue(kUsedKey).value_or(false)) return std::nullopt;
    return start();
}

// Units are added and removed at the end; the ports that stay are left as they are.
void MackieControl::makePorts() {
    const auto wanted = static_cast<std::size_t>(*extenderCount_ + 1);
    while (ports_.size() > wanted) ports_.pop_back();
    while (ports_.size() < wanted) {
        const int unit = static_cast<int>(ports_.size());
        auto port = MackiePort::make(midi_, scheduler_, portName(unit), surface(unit));
        if (!port) {
            mackieLog().error("Can't make the MIDI ports of {}", publicText(portName(unit)));
            break;
        }
        ports_.push_back(std::move(port));
    }
}

Connection MackieControl::subscribeMeter(std::int64_t track, Handler handler) {
    start();
    const std::uint64_t id = ++nextSubscription_;
    meterSubscribers_[id] = MeterSubscription{track, std::move(handler)};
    return connections_.make([this, id] { unsubscribeMeter(id); });
}

void MackieControl::unsubscribeMeter(std::uint64_t id) {
    meterSubscribers_.erase(id);
}

void MackieControl::routeMeter(int unit, int strip, double level) {
    const std::int64_t track = unit * MackieSurface::stripCount + strip + 1;
    // A handler may subscribe or unsubscribe; the ids are taken first so each runs once.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, subscription] : meterSubscribers_) {
        if (subscription.track == track) ids.push_back(id);
    }
    for (const auto& id : ids) {
        const auto found = meterSubscribers_.find(id);
        if (found == meterSubscribers_.end()) continue;
        Handler handler = found->second.handler;
        if (handler) handler(level);
    }
}

}  // namespace veldrin
