#include "Platform/AlsaMidiSystem.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Midi/UniversalMIDIPacket.h"

namespace veldrin {

namespace {

MidiSystemError systemError(const char* operation, int code) {
    return MidiSystemError{operation, code, snd_strerror(code)};
}

// Opening the sequencer fails in two ways a person can do something about: the computer has
// none (no /dev/snd/seq: no sound hardware, or the sequencer's kernel module isn't loaded), or
// the user may not open it (not in the "audio" group where the device is kept for it).
MidiSystemError openError(int code) {
    MidiSystemError error = systemError("snd_seq_open", code);
    if (code == -ENOENT || code == -ENODEV || code == -ENXIO) {
        error.meaning = "This computer has no ALSA sequencer, so MIDI controllers can't be used.";
    } else if (code == -EACCES || code == -EPERM) {
        error.meaning =
            "You aren't allowed to use this computer's ALSA sequencer (/dev/snd/seq), so MIDI "
            "controllers can't be used.";
    }
    return error;
}

// The first line of a sysfs attribute, or nothing.
std::optional<std::string> readAttribute(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line) || line.empty()) return std::nullopt;
    return line;
}

// What sysfs tells of a sound card: its driver and, for a USB unit, its identity and names.
void readCardAttributes(int card, MidiDevice& device) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path cardDevice = "/sys/class/sound/card" + std::to_string(card) + "/device";
    const fs::path driver = fs::read_symlink(cardDevice / "driver", error);
    if (!error) device.driverOwner = driver.filename().string();
    // The card's device is a USB interface ("1-2:1.0"); its parent is the USB unit ("1-2").
    const fs::path interface = fs::canonical(cardDevice, error);
    if (error) return;
    const fs::path unit = interface.parent_path();
    const auto vendor = readAttribute(unit / "idVendor");
    const auto product = readAttribute(unit / "idProduct");
    if (!vendor || !product) return;
    device.manufacturer = readAttribute(unit / "manufacturer");
    device.model = readAttribute(unit / "product");
    device.uniqueID = alsa::uniqueIDFromUsb(
        *vendor + ":" + *product, readAttribute(unit / "serial"), unit.filename().string());
}

// ALSA's own error messages ("open /dev/snd/seq failed: ...") go to the log, not to stderr.
void logAlsaError(const char* file, int line, const char* function, int error, const char* format,
                  ...) {
    static const Logger logger("Veldrin", "alsa");
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string message = text;
    if (error != 0) message += std::string(" (") + snd_strerror(error) + ")";
    logger.error("{} ({}:{}, {})", publicText(message), publicText(std::string(file ? file : "?")),
                 publicText(std::to_string(line)),
                 publicText(std::string(function ? function : "?")));
}

// The fields of an ALSA event the pure conversions use.
alsa::SequencerEvent sequencerEvent(const snd_seq_event_t& event) {
    using Type = alsa::SequencerEventType;
    alsa::SequencerEvent converted;
    const auto& note = event.data.note;
    const auto& control = event.data.control;
    auto fromNote = [&](Type type) {
        converted.type = type;
        converted.channel = static_cast<std::uint8_t>(note.channel & 0x0F);
        converted.note = note.note;
        converted.velocity = note.velocity;
    };
    auto fromControl = [&](Type type) {
        converted.type = type;
        converted.channel = static_cast<std::uint8_t>(control.channel & 0x0F);
        converted.param = control.param;
        converted.value = control.value;
    };
    switch (event.type) {
        case SND_SEQ_EVENT_NOTEON:
            fromNote(Type::noteOn);
            break;
        case SND_SEQ_EVENT_NOTEOFF:
            fromNote(Type::noteOff);
            break;
        case SND_SEQ_EVENT_KEYPRESS:
            fromNote(Type::keyPressure);
            break;
        case SND_SEQ_EVENT_CONTROLLER:
            fromControl(Type::controller);
            break;
        case SND_SEQ_EVENT_PGMCHANGE:
            fromControl(Type::programChange);
            break;
        case SND_SEQ_EVENT_CHANPRESS:
            fromControl(Type::channelPressure);
            break;
        case SND_SEQ_EVENT_PITCHBEND:
            fromControl(Type::pitchBend);
            break;
        case SND_SEQ_EVENT_CLIENT_START:
            converted.type = Type::clientStart;
            break;
        case SND_SEQ_EVENT_CLIENT_EXIT:
            converted.type = Type::clientExit;
            break;
        case SND_SEQ_EVENT_CLIENT_CHANGE:
            converted.type = Type::clientChange;
            break;
        case SND_SEQ_EVENT_PORT_START:
            converted.type = Type::portStart;
            break;
        case SND_SEQ_EVENT_PORT_EXIT:
            converted.type = Type::portExit;
            break;
        case SND_SEQ_EVENT_PORT_CHANGE:
            converted.type = Type::portChange;
            break;
        default:
            break;
    }
    return converted;
}

// The ALSA event of a channel event (without source, destination or timing).
snd_seq_event_t alsaEvent(const alsa::SequencerEvent& event) {
    using Type = alsa::SequencerEventType;
    snd_seq_event_t converted;
    snd_seq_ev_clear(&converted);
    switch (event.type) {
        case Type::noteOn:
            snd_seq_ev_set_noteon(&converted, event.channel, event.note, event.velocity);
            break;
        case Type::noteOff:
            snd_seq_ev_set_noteoff(&converted, event.channel, event.note, event.velocity);
            break;
        case Type::keyPressure:
            snd_seq_ev_set_keypress(&converted, event.channel, event.note, event.velocity);
            break;
        case Type::controller:
            snd_seq_ev_set_controller(&converted, event.channel, event.param, event.value);
            break;
        case Type::programChange:
            snd_seq_ev_set_pgmchange(&converted, event.channel, event.value);
            break;
        case Type::channelPressure:
            snd_seq_ev_set_chanpress(&converted, event.channel, event.value);
            break;
        case Type::pitchBend:
            snd_seq_ev_set_pitchbend(&converted, event.channel, event.value);
            break;
        default:
            break;
    }
    return converted;
}

}  // namespace

AlsaMidiSystem::AlsaMidiSystem() {
    snd_lib_error_set_handler(&logAlsaError);
}

AlsaMidiSystem::~AlsaMidiSystem() {
    disposeClient();
}

std::optional<MidiSystemError> AlsaMidiSystem::createClient(const std::string& name,
                                                            NotificationHandler onNotification) {
    if (seq_) return std::nullopt;
    if (const int status = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        status < 0) {
        seq_ = nullptr;
        return openError(status);
    }
    snd_seq_set_client_name(seq_, name.c_str());
    clientID_ = snd_seq_client_id(seq_);
    // A private port that hears the system's announcements of clients and ports.
    announcePort_ = snd_seq_create_simple_port(seq_, (name + " Announce").c_str(),
                                               SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                               SND_SEQ_PORT_TYPE_APPLICATION);
    if (announcePort_ < 0) {
        const int status = announcePort_;
        disposeClient();
        return systemError("snd_seq_create_simple_port", status);
    }
    if (const int status = snd_seq_connect_from(seq_, announcePort_, SND_SEQ_CLIENT_SYSTEM,
                                                SND_SEQ_PORT_SYSTEM_ANNOUNCE);
        status < 0) {
        disposeClient();
        return systemError("snd_seq_connect_from", status);
    }
    onNotification_ = std::move(onNotification);

    const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
    std::vector<pollfd> descriptors(static_cast<std::size_t>(std::max(count, 0)));
    snd_seq_poll_descriptors(seq_, descriptors.data(), static_cast<unsigned>(descriptors.size()),
                             POLLIN);
    for (const auto& descriptor : descriptors) {
        auto notifier = std::make_unique<QSocketNotifier>(descriptor.fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { readEvents(); });
        notifiers_.push_back(std::move(notifier));
    }
    return std::nullopt;
}

std::optional<MidiSystemError> AlsaMidiSystem::createInputPort(const std::string& name,
                                                               InputHandler onInput) {
    if (!seq_) return MidiSystemError{"snd_seq_create_simple_port", -ENODEV, snd_strerror(-ENODEV)};
    inputPort_ = snd_seq_create_simple_port(
        seq_, name.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (inputPort_ < 0) return systemError("snd_seq_create_simple_port", inputPort_);
    onInput_ = std::move(onInput);
    return std::nullopt;
}

std::optional<MidiSystemError> AlsaMidiSystem::createOutputPort(const std::string& name) {
    if (!seq_) return MidiSystemError{"snd_seq_create_simple_port", -ENODEV, snd_strerror(-ENODEV)};
    outputPort_ = snd_seq_create_simple_port(
        seq_, name.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (outputPort_ < 0) return systemError("snd_seq_create_simple_port", outputPort_);
    return std::nullopt;
}

void AlsaMidiSystem::disposeClient() {
    notifiers_.clear();
    onNotification_ = nullptr;
    onInput_ = nullptr;
    virtualDestinations_.clear();
    assemblers_.clear();
    if (seq_) snd_seq_close(seq_);
    seq_ = nullptr;
    clientID_ = announcePort_ = inputPort_ = outputPort_ = -1;
}

std::vector<MidiEndpoint> AlsaMidiSystem::endpoints(bool sources) const {
    std::vector<MidiEndpoint> found;
    if (!seq_) return found;
    const unsigned wanted = sources ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                    : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq_, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == clientID_) continue;  // never our own ports
        const bool hardware = snd_seq_client_info_get_card(client) >= 0;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq_, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            if ((caps & SND_SEQ_PORT_CAP_NO_EXPORT) || (caps & wanted) != wanted) continue;
            const int portID = snd_seq_port_info_get_port(port);
            MidiEndpoint endpoint;
            endpoint.ref = alsa::endpointRef(id, portID);
            if (const char* name = snd_seq_port_info_get_name(port); name && *name) {
                endpoint.displayName = name;
            }
            if (hardware) {
                endpoint.entity = endpoint.ref;
                endpoint.device = alsa::clientRef(id);
            }
            found.push_back(std::move(endpoint));
        }
    }
    return found;
}

std::vector<MidiEndpoint> AlsaMidiSystem::sources() const {
    return endpoints(true);
}
std::vector<MidiEndpoint> AlsaMidiSystem::destinations() const {
    return endpoints(false);
}

std::vector<MidiDevice> AlsaMidiSystem::devices() const {
    std::vector<MidiDevice> found;
    if (!seq_) return found;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq_, client) >= 0) {
        const int card = snd_seq_client_info_get_card(client);
        const int id = snd_seq_client_info_get_client(client);
        if (card < 0 || id == clientID_) continue;
        MidiDevice device;
        device.ref = alsa::clientRef(id);
        device.name = snd_seq_client_info_get_name(client);
        device.offline = false;  // the sequencer lists present clients only
        readCardAttributes(card, device);
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq_, port) >= 0) {
            if (snd_seq_port_info_get_capability(port) & SND_SEQ_PORT_CAP_NO_EXPORT) continue;
            device.entities.push_back(alsa::endpointRef(id, snd_seq_port_info_get_port(port)));
        }
        found.push_back(std::move(device));
    }
    return found;
}

bool AlsaMidiSystem::connectSource(MidiObjectRef source) {
    if (!seq_ || inputPort_ < 0) return false;
    const alsa::SequencerAddress address = alsa::addressOf(source);
    return snd_seq_connect_from(seq_, inputPort_, address.client, address.port) >= 0;
}

void AlsaMidiSystem::disconnectSource(MidiObjectRef source) {
    if (!seq_ || inputPort_ < 0) return;
    const alsa::SequencerAddress address = alsa::addressOf(source);
    snd_seq_disconnect_from(seq_, inputPort_, address.client, address.port);
    assemblers_.erase(source);
}

void AlsaMidiSystem::output(int port, const snd_seq_addr_t* destination,
                            std::span<const std::uint32_t> words) {
    if (!seq_ || port < 0) return;
    for (auto& message : alsa::outgoingMessages(words)) {
        snd_seq_event_t event;
        if (auto* channelEvent = std::get_if<alsa::SequencerEvent>(&message)) {
            event = alsaEvent(*channelEvent);
        } else {
            auto& bytes = std::get<std::vector<std::uint8_t>>(message);
            snd_seq_ev_clear(&event);
            snd_seq_ev_set_sysex(&event, static_cast<unsigned>(bytes.size()), bytes.data());
        }
        snd_seq_ev_set_source(&event, port);
        if (destination) {
            snd_seq_ev_set_dest(&event, destination->client, destination->port);
        } else {
            snd_seq_ev_set_subs(&event);
        }
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output(seq_, &event);
    }
    snd_seq_drain_output(seq_);
}

void AlsaMidiSystem::send(MidiObjectRef destination, std::span<const std::uint32_t> words) {
    const alsa::SequencerAddress address = alsa::addressOf(destination);
    const snd_seq_addr_t destinationAddress{address.client, address.port};
    output(outputPort_, &destinationAddress, words);
}

std::optional<MidiObjectRef> AlsaMidiSystem::createVirtualSource(const std::string& name) {
    if (!seq_) return std::nullopt;
    const int port = snd_seq_create_simple_port(
        seq_, name.c_str(), SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return std::nullopt;
    return alsa::endpointRef(clientID_, port);
}

std::optional<MidiObjectRef> AlsaMidiSystem::createVirtualDestination(const std::string& name,
                                                                      InputHandler onInput) {
    if (!seq_) return std::nullopt;
    const int port = snd_seq_create_simple_port(
        seq_, name.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return std::nullopt;
    virtualDestinations_[port] = std::move(onInput);
    return alsa::endpointRef(clientID_, port);
}

void AlsaMidiSystem::sendFromVirtualSource(MidiObjectRef source,
                                           std::span<const std::uint32_t> words) {
    output(alsa::addressOf(source).port, nullptr, words);
}

void AlsaMidiSystem::disposeVirtualEndpoint(MidiObjectRef endpoint) {
    if (!seq_) return;
    const int port = alsa::addressOf(endpoint).port;
    virtualDestinations_.erase(port);
    snd_seq_delete_simple_port(seq_, port);
}

void AlsaMidiSystem::readEvents() {
    // A handler may dispose the client; stop reading then.
    while (seq_) {
        snd_seq_event_t* event = nullptr;
        if (snd_seq_event_input(seq_, &event) < 0 || !event) break;
        dispatch(*event);
    }
}

void AlsaMidiSystem::dispatch(const snd_seq_event_t& event) {
    const int port = event.dest.port;
    if (port == announcePort_) {
        if (auto notification = alsa::notificationFromEvent(sequencerEvent(event));
            notification && onNotification_) {
            auto handler = onNotification_;
            handler(*notification);
        }
    } else if (port == inputPort_) {
        if (onInput_)
            deliver(onInput_, alsa::endpointRef(event.source.client, event.source.port), event);
    } else if (const auto found = virtualDestinations_.find(port);
               found != virtualDestinations_.end()) {
        deliver(found->second, alsa::endpointRef(clientID_, port), event);
    }
}

void AlsaMidiSystem::deliver(const InputHandler& handler, MidiObjectRef source,
                             const snd_seq_event_t& event) {
    if (!handler) return;
    const InputHandler keep = handler;  // the handler may replace itself
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        const std::span<const std::uint8_t> piece(
            static_cast<const std::uint8_t*>(event.data.ext.ptr), event.data.ext.len);
        auto body = assemblers_[source].append(piece);
        if (!body) return;
        const auto words = sysExPackets(*body);
        const std::span<const std::uint32_t> all(words);
        for (std::size_t offset = 0; offset < all.size(); offset += kMaxPacketWords) {
            keep(source, all.subspan(offset, std::min(kMaxPacketWords, all.size() - offset)));
        }
    } else if (const auto word = alsa::wordFromEvent(sequencerEvent(event))) {
        keep(source, std::span<const std::uint32_t>(&*word, 1));
    }
}

}  // namespace veldrin
