#include "VeldrinCore/Targets/UA/UAChannel.h"

#include <algorithm>

#include "VeldrinCore/Targets/UA/UAControlLabel.h"
#include "VeldrinCore/Targets/UA/UAPath.h"

namespace veldrin {

namespace {

// One option per send: "sends/<i>/<control>", labelled with the send's name and `suffix`.
void appendSendOptions(const UAChannel& channel, std::string_view control, std::string_view suffix,
                       std::vector<UAControl>& options) {
    for (std::size_t i = 0; i < channel.sends.size(); ++i) {
        options.push_back({"sends/" + std::to_string(i) + "/" + std::string(control),
                           channel.sends[i] + " " + std::string(suffix), "Sends"});
    }
}

std::string preampSwitchLabel(const std::string& name) {
    if (name == "LowCut") return "Low Cut";
    if (name == "HiZ") return "Hi-Z";
    return name;
}

}  // namespace

std::string UAChannel::devicePath() const {
    const auto parts = UAPath::components(path);
    std::string result;
    for (std::size_t i = 0; i < std::min<std::size_t>(parts.size(), 2); ++i) {
        result += '/';
        result += parts[i];
    }
    return result;
}

std::vector<UAControl> UAChannel::turnOptions() const {
    std::vector<UAControl> options;
    if (kind == Kind::monitor) {
        options.push_back({"CRMonitorLevelTapered", "Monitor Level", std::nullopt});
    } else {
        options.push_back({"FaderLevelTapered", "Fader", std::nullopt});
    }
    if (kind == Kind::input) options.push_back({"Pan", "Pan", std::nullopt});
    if (kind != Kind::monitor) appendSendOptions(*this, "GainTapered", "Send", options);
    if (kind == Kind::input && hasPreamp) {
        options.push_back({"preamps/0/GainTapered", "Preamp Gain", "Preamp"});
    }
    options.push_back({std::string(UAControlLabel::meter), "Meter (display only)", "Display"});
    for (const auto& insert : inserts) {
        for (const auto& parameter : insert.parameters) {
            if (parameter.name == "Power") continue;
            options.push_back({"effects/" + std::to_string(insert.slot) + "/parameters/" +
                                   std::to_string(parameter.index) + "/NormalizedValue",
                               insert.name + " " + parameter.name, insert.name});
        }
    }
    return options;
}

std::vector<UAControl> UAChannel::pushOptions() const {
    std::vector<UAControl> options;
    options.push_back({"Mute", "Mute", std::nullopt});
    if (kind == Kind::input) options.push_back({"Solo", "Solo", std::nullopt});
    if (kind == Kind::monitor) {
        options.push_back({"DimOn", "Dim", std::nullopt});
        options.push_back({"MixToMono", "Mono", std::nullopt});
        options.push_back({devicePath() + "/AltMonSelection", "Alt Monitor", std::nullopt});
    }
    if (kind != Kind::monitor) appendSendOptions(*this, "Bypass", "Send Off", options);
    if (kind == Kind::input) {
        for (const auto& preampSwitch : preampSwitches) {
            options.push_back(
                {"preamps/0/" + preampSwitch, preampSwitchLabel(preampSwitch), "Preamp"});
        }
    }
    for (const auto& insert : inserts) {
        options.push_back(
            {"effects/" + std::to_string(insert.slot) + "/Power", insert.name + " On", "Plugins"});
    }
    return options;
}

std::pair<std::string, std::string> UAChannel::defaultControls() const {
    const auto turns = turnOptions();
    return {turns.empty() ? std::string() : turns.front().path, "Mute"};
}

Json JsonCoding<UAInsert::Parameter>::encode(const UAInsert::Parameter& value) {
    return JsonObjectWriter().set("index", value.index).set("name", value.name).take();
}

UAInsert::Parameter JsonCoding<UAInsert::Parameter>::decode(const Json& json,
                                                            const std::string& path) {
    const JsonObjectReader reader(json, path);
    return {reader.required<std::int64_t>("index"), reader.required<std::string>("name")};
}

Json JsonCoding<UAInsert>::encode(const UAInsert& value) {
    return JsonObjectWriter()
        .set("slot", value.slot)
        .set("name", value.name)
        .set("parameters", value.parameters)
        .take();
}

UAInsert JsonCoding<UAInsert>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    return {reader.required<std::int64_t>("slot"), reader.required<std::string>("name"),
            reader.required<std::vector<UAInsert::Parameter>>("parameters")};
}

Json JsonCoding<UAChannel>::encode(const UAChannel& value) {
    return JsonObjectWriter()
        .set("path", value.path)
        .set("name", value.name)
        .set("kind", value.kind)
        .set("deviceName", value.deviceName)
        .set("sends", value.sends)
        .set("isHidden", value.isHidden)
        .set("hasPreamp", value.hasPreamp)
        .set("preampSwitches", value.preampSwitches)
        .set("inserts", value.inserts)
        .take();
}

UAChannel JsonCoding<UAChannel>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    UAChannel channel;
    channel.path = reader.required<std::string>("path");
    channel.name = reader.required<std::string>("name");
    channel.kind = reader.required<UAChannel::Kind>("kind");
    channel.deviceName = reader.required<std::string>("deviceName");
    channel.sends = reader.required<std::vector<std::string>>("sends");
    channel.isHidden = reader.required<bool>("isHidden");
    channel.hasPreamp = reader.required<bool>("hasPreamp");
    channel.preampSwitches = reader.required<std::vector<std::string>>("preampSwitches");
    channel.inserts = reader.required<std::vector<UAInsert>>("inserts");
    return channel;
}

}  // namespace veldrin
