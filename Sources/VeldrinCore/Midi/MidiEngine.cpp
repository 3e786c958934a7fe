#include "VeldrinCore/Midi/MidiEngine.h"

#include <algorithm>
#include <map>
#include <set>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Midi/MIDILogFormat.h"

namespace veldrin {

namespace {

const Logger& midiEngineLogger() {
    static const Logger logger("VeldrinCore", "midi");
    return logger;
}

// Log files started within one second get numbered copies; this many are tried.
constexpr int kMaxLogNameCopies = 100;

bool isOwnEndpointName(const std::string& name) {
    return name.starts_with("Veldrin");
}

// Virtual buses and network sessions are not hardware a user would add as a controller.
bool isVirtualOrNetworkDriver(const std::string& owner) {
    return owner.find("IAC") != std::string::npos || owner.find("RTP") != std::string::npos ||
           owner.find("Network") != std::string::npos;
}

std::string joinedTexts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

std::map<MidiObjectRef, MidiDevice> devicesByRef(const std::vector<MidiDevice>& devices) {
    std::map<MidiObjectRef, MidiDevice> byRef;
    for (const auto& device : devices) byRef.emplace(device.ref, device);
    return byRef;
}

// The hardware device of an endpoint, when it has an entity and a readable device.
const MidiDevice* hardwareDevice(const MidiEndpoint& endpoint,
                                 const std::map<MidiObjectRef, MidiDevice>& devices) {
    if (!endpoint.entity || *endpoint.entity == 0 || !endpoint.device || *endpoint.device == 0) {
        return nullptr;
    }
    const auto found = devices.find(*endpoint.device);
    return found == devices.end() ? nullptr : &found->second;
}

std::int32_t deviceIdentity(const MidiEndpoint& endpoint,
                            const std::map<MidiObjectRef, MidiDevice>& devices) {
    if (const MidiDevice* device = hardwareDevice(endpoint, devices)) {
        if (device->uniqueID) return *device->uniqueID;
    }
    return nameHashIdentity(endpoint.displayName.value_or(""));
}

}  // namespace

std::int32_t nameHashIdentity(std::string_view displayName) {
    std::uint32_t hash = 0x811C9DC5u;  // FNV-1a offset basis
    for (const char c : displayName) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x01000193u;  // FNV prime
    }
    return static_cast<std::int32_t>(hash);
}

MidiEngine::MidiEngine(MidiSystem& system, Scheduler& scheduler, const Clock& clock,
                       FileSystem& fileSystem)
    : system_(system),
      scheduler_(scheduler),
      clock_(clock),
      fileSystem_(fileSystem),
      logStart_(clock.now()) {}

MidiEngine::~MidiEngine() {
    logFile_.reset();
    for (const auto& link : links_) link->hub_ = nullptr;
    if (clientCreated_) system_.disposeClient();
}

// MARK: Starting and scanning

std::optional<MIDIError> MidiEngine::start() {
    if (clientCreated_) return startError_;
    if (auto error = system_.createClient(
            std::string(clientName),
            [this](MidiNotification notification) { handleNotification(notification); })) {
        // Without a client nothing exists; the next call may try again.
        return MIDIError::from(*error);
    }
    clientCreated_ = true;
    if (auto error = system_.createInputPort(
            std::string(inputPortName),
            [this](MidiObjectRef source, std::span<const std::uint32_t> words) {
                handleInput(source, words);
            })) {
        startError_ = MIDIError::from(*error);
    } else if (auto outputError = system_.createOutputPort(std::string(outputPortName))) {
        startError_ = MIDIError::from(*outputError);
    }
    if (startError_) {
        midiEngineLogger().error("MIDI could not start: {}",
                                 publicText(startError_->description()));
        return startError_;
    }
    outputPortReady_ = true;
    started_ = true;
    rescanEndpoints();
    return std::nullopt;
}

void MidiEngine::handleNotification(MidiNotification notification) {
    const auto id = static_cast<std::int32_t>(notification);
    if (id < 1 || id > 3) return;  // only setup changed, object added and object removed
    std::erase_if(pendingScans_, [](const Task& task) { return !task.isActive(); });
    pendingScans_.push_back(scheduler_.after(0, [this] { rescanEndpoints(); }));
}

MidiEngine::Setup MidiEngine::listSetup() const {
    const auto devices = devicesByRef(system_.devices());
    auto list = [&devices](const std::vector<MidiEndpoint>& endpoints) {
        std::vector<Endpoint> listed;
        for (const auto& endpoint : endpoints) {
            if (!endpoint.displayName) continue;  // nameless endpoints are invisible
            listed.push_back(
                Endpoint{endpoint.ref, *endpoint.displayName, deviceIdentity(endpoint, devices)});
        }
        return listed;
    };
    return Setup{list(system_.sources()), list(system_.destinations())};
}

void MidiEngine::detachLinks() {
    for (const auto& link : links_) {
        for (const MidiObjectRef source : link->sources_) system_.disconnectSource(source);
        link->sources_.clear();
        link->destination_.reset();
    }
}

void MidiEngine::rescanEndpoints() {
    if (!started_) return;
    detachLinks();
    assign(listSetup());
    devicesChanged();
}

void MidiEngine::assign(const Setup& setup) {
    std::set<MidiObjectRef> claimed;
    std::vector<std::optional<std::int32_t>> assigned(links_.size());

    auto candidates = [&](const MIDIDeviceLink& link) {
        std::vector<std::int32_t> found;
        auto consider = [&](const std::vector<Endpoint>& endpoints) {
            for (const auto& endpoint : endpoints) {
                if (claimed.contains(endpoint.ref) || !link.matches(endpoint.name)) continue;
                if (std::find(found.begin(), found.end(), endpoint.device) == found.end()) {
                    found.push_back(endpoint.device);
                }
            }
        };
        consider(setup.sources);
        consider(setup.destinations);
        return found;
    };
    auto claim = [&](const MIDIDeviceLink& link, std::int32_t device) {
        for (const auto* endpoints : {&setup.sources, &setup.destinations}) {
            for (const auto& endpoint : *endpoints) {
                if (endpoint.device == device && link.matches(endpoint.name)) {
                    claimed.insert(endpoint.ref);
                }
            }
        }
    };

    // A remembered device wins over the listing order; earlier links choose first.
    for (std::size_t i = 0; i < links_.size(); ++i) {
        const auto& link = *links_[i];
        if (!link.preferredDevice) continue;
        const auto found = candidates(link);
        if (std::find(found.begin(), found.end(), *link.preferredDevice) != found.end()) {
            assigned[i] = *link.preferredDevice;
            claim(link, *link.preferredDevice);
        }
    }
    for (std::size_t i = 0; i < links_.size(); ++i) {
        if (assigned[i]) continue;
        const auto found = candidates(*links_[i]);
        if (found.empty()) continue;
        assigned[i] = found.front();
        claim(*links_[i], found.front());
    }

    // Callbacks may add or remove links; work on a copy of the list as it was.
    const auto links = links_;
    for (std::size_t i = 0; i < links.size(); ++i) {
        MIDIDeviceLink& link = *links[i];
        link.device_ = assigned[i];
        if (!assigned[i]) {
            link.setState(MIDIConnectionState::disconnected());
            continue;
        }
        std::optional<std::string> input;
        for (const auto& source : setup.sources) {
            if (source.device != *assigned[i] || !link.matches(source.name)) continue;
            if (!system_.connectSource(source.ref)) continue;
            link.sources_.push_back(source.ref);
            if (!input) input = source.name;
        }
        std::optional<std::string> output;
        for (const auto& destination : setup.destinations) {
            if (destination.device == *assigned[i] && link.matches(destination.name)) {
                link.destination_ = destination.ref;
                output = destination.name;
                break;
            }
        }
        if (input || output) {
            link.setState(MIDIConnectionState::connected(std::move(input), std::move(output)));
        } else {
            link.setState(MIDIConnectionState::disconnected());
        }
    }
}

// MARK: Links

std::shared_ptr<MIDIDeviceLink> MidiEngine::link(std::string label, NameRule matching) {
    std::shared_ptr<MIDIDeviceLink> link(
        new MIDIDeviceLink(*this, std::move(label), std::move(matching)));
    links_.push_back(link);
    rescanEndpoints();
    return link;
}

void MidiEngine::removeLink(const MIDIDeviceLink& link) {
    const auto found = std::find_if(links_.begin(), links_.end(),
                                    [&link](const auto& entry) { return entry.get() == &link; });
    if (found == links_.end()) return;
    for (const MidiObjectRef source : (*found)->sources_) system_.disconnectSource(source);
    (*found)->sources_.clear();
    (*found)->destination_.reset();
    links_.erase(found);
    rescanEndpoints();
}

std::vector<std::int32_t> MidiEngine::devices(const NameRule& matching) const {
    std::vector<std::int32_t> found;
    for (const auto& source : listSetup().sources) {
        if (!matching(source.name)) continue;
        if (std::find(found.begin(), found.end(), source.device) == found.end()) {
            found.push_back(source.device);
        }
    }
    return found;
}

// MARK: Receiving and sending

std::shared_ptr<MIDIDeviceLink> MidiEngine::linkWithSource(MidiObjectRef source) const {
    for (const auto& link : links_) {
        if (link->hasSource(source)) return link;
    }
    return nullptr;
}

void MidiEngine::handleInput(MidiObjectRef source, std::span<const std::uint32_t> words) {
    decodeUniversalPacket(words, [this, source](const MIDIInput& input) {
        // Routed by the source's identity at delivery time, so a scan between two messages
        // can never hand one to another controller. The copy keeps the link alive while its
        // owner's callback runs, even if that removes it.
        if (const auto link = linkWithSource(source)) link->receive(input);
    });
}

void MidiEngine::sendWords(MidiObjectRef destination, std::span<const std::uint32_t> words) {
    system_.send(destination, words);
}

// MARK: The MIDI log

std::optional<std::string> MidiEngine::startLog() {
    stopLog();
    const std::string folder = fileSystem_.desktopFolder();
    const double date = clock_.date();
    const int offset = clock_.secondsFromUTC(date);
    for (int copy = 1; copy <= kMaxLogNameCopies && !logFile_; ++copy) {
        auto result = fileSystem_.createNewTextFile(folder, midiLogFileName(date, offset, copy));
        if (auto* file = std::get_if<std::unique_ptr<TextFile>>(&result)) {
            logFile_ = std::move(*file);
        } else if (std::get<FileSystem::CreateFailure>(result) ==
                   FileSystem::CreateFailure::failed) {
            break;
        }
    }
    if (!logFile_) {
        midiEngineLogger().error("The MIDI log file could not be created");
        return std::nullopt;
    }
    logPath_ = logFile_->path();

    const std::vector<std::string> unclaimed = unclaimedSourceNames();
    std::string header = "Veldrin MIDI log\nDevices:\n";
    for (const auto& link : links_) {
        header += "  " + link->label() + ": " + link->state().debugDescription() + "\n";
    }
    std::vector<std::string> sourceNames;
    for (const auto& source : system_.sources()) {
        if (source.displayName) sourceNames.push_back(*source.displayName);
    }
    header += "Other endpoints: " + joinedTexts(sourceNames, ", ") + "\n";
    header += "Also listening to (not used by Veldrin): " +
              (unclaimed.empty() ? std::string("none") : joinedTexts(unclaimed, ", ")) + "\n\n";
    logFile_->append(header);

    for (const auto& name : unclaimed) {
        auto logOnly = link("(not used) " + name,
                            [name](const std::string& displayName) { return displayName == name; });
        logOnlyLinks_.push_back(std::move(logOnly));
    }
    return logPath_;
}

std::optional<std::string> MidiEngine::stopLog() {
    logFile_.reset();
    const auto logOnly = std::exchange(logOnlyLinks_, {});
    for (const auto& link : logOnly) removeLink(*link);
    return logPath_;
}

void MidiEngine::log(const MIDIDeviceLink& link, std::string_view direction,
                     std::span<const std::uint8_t> bytes) {
    if (!logFile_) return;
    logFile_->append(midiLogLine(clock_.now() - logStart_, direction, link.label(), bytes));
}

// MARK: Inputs no link takes

bool MidiEngine::anyLinkMatches(const std::string& name, const MIDIDeviceLink* besides) const {
    return std::any_of(links_.begin(), links_.end(), [&](const auto& link) {
        return link.get() != besides && link->matches(name);
    });
}

std::vector<std::string> MidiEngine::unclaimedSourceNames(const MIDIDeviceLink* besides) const {
    std::vector<std::string> names;
    for (const auto& source : system_.sources()) {
        if (!source.displayName) continue;
        const std::string& name = *source.displayName;
        if (isOwnEndpointName(name) || anyLinkMatches(name, besides)) continue;
        names.push_back(name);
    }
    return names;
}

std::vector<MidiEngine::UnclaimedDevice> MidiEngine::unclaimedHardware() const {
    const auto devices = devicesByRef(system_.devices());
    std::set<MidiObjectRef> taken;
    std::vector<std::pair<MidiObjectRef, UnclaimedDevice>> entries;
    for (const auto& source : system_.sources()) {
        if (!source.displayName) continue;
        const MidiDevice* device = hardwareDevice(source, devices);
        if (!device) continue;
        const std::string& name = *source.displayName;
        if (isOwnEndpointName(name) || anyLinkMatches(name)) {
            taken.insert(device->ref);
            continue;
        }
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.first == device->ref;
        });
        if (listed || isVirtualOrNetworkDriver(device->driverOwner.value_or(""))) continue;
        entries.emplace_back(device->ref, UnclaimedDevice{device->name.value_or(name), name});
    }
    std::vector<UnclaimedDevice> unclaimed;
    for (const auto& [ref, entry] : entries) {
        if (!taken.contains(ref)) unclaimed.push_back(entry);
    }
    return unclaimed;
}

// MARK: Diagnostic text

std::string MidiEngine::diagnosticReport() const {
    const std::string bullet = "\u2022 ";
    const std::vector<MidiEndpoint> sources = system_.sources();
    const std::vector<MidiEndpoint> destinations = system_.destinations();
    std::vector<std::string> lines;

    auto namesOfEntity = [](const std::vector<MidiEndpoint>& endpoints, MidiObjectRef entity) {
        std::vector<std::string> names;
        for (const auto& endpoint : endpoints) {
            if (endpoint.entity == entity && endpoint.displayName) {
                names.push_back(*endpoint.displayName);
            }
        }
        return names;
    };

    for (const auto& device : system_.devices()) {
        const std::string manufacturer = device.manufacturer.value_or("");
        const std::string model = device.model.value_or("");
        const bool isApple = device.manufacturer == std::optional<std::string>("Apple Inc.") &&
                             (model.starts_with("iPhone") || model.starts_with("iPad") ||
                              model.starts_with("Mac") || model.starts_with("iMac"));
        std::string line = bullet + (isApple ? "(an Apple device)" : device.name.value_or("?"));
        std::vector<std::string> makers;
        if (device.manufacturer) makers.push_back(*device.manufacturer);
        if (device.model) makers.push_back(*device.model);
        if (!makers.empty()) line += " (" + joinedTexts(makers, " \u00B7 ") + ")";
        line += " \u2014 ";
        line += device.offline == std::optional<bool>(true) ? "not plugged in" : "plugged in";
        line += ", ID " + (device.uniqueID ? std::to_string(*device.uniqueID) : std::string("?"));
        lines.push_back(line);
        if (isApple) continue;
        for (const MidiObjectRef entity : device.entities) {
            const auto ins = namesOfEntity(sources, entity);
            const auto outs = namesOfEntity(destinations, entity);
            if (ins.empty() && outs.empty()) continue;
            lines.push_back(
                "    in: " + (ins.empty() ? std::string("\u2013") : joinedTexts(ins, ", ")) +
                "   out: " + (outs.empty() ? std::string("\u2013") : joinedTexts(outs, ", ")));
        }
    }

    std::vector<std::string> others;
    for (const auto& source : sources) {
        if ((!source.entity || *source.entity == 0) && source.displayName) {
            others.push_back(*source.displayName);
        }
    }
    if (!others.empty())
        lines.push_back(bullet + "Other sources (apps, network): " + joinedTexts(others, ", "));

    lines.push_back("");
    lines.push_back("Links (the app's controllers and what each has):");
    for (const auto& link : links_) {
        std::string line = bullet + link->label() + ": " + link->state().summary();
        if (link->device()) line += ", device " + std::to_string(*link->device());
        if (link->preferredDevice) line += ", remembers " + std::to_string(*link->preferredDevice);
        lines.push_back(line);
    }
    return joinedTexts(lines, "\n");
}

}  // namespace veldrin
