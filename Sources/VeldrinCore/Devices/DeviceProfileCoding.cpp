#include "VeldrinCore/Devices/DeviceProfileCoding.h"

namespace veldrin {

namespace {

using Profile = DeviceProfile;

// Enumerations read their exact raw text; another text fails naming the enumeration.
template <typename E>
E decodeEnum(const Json& json, const std::string& path, std::string_view enumeration) {
    if (!json.is_string()) throwTypeMismatch(path, "String", json);
    const auto& text = json.get_ref<const std::string&>();
    if (auto value = fromRawValue<E>(text)) return *value;
    throw DecodingError(
        DecodingError::Kind::dataCorrupted, path,
        "Cannot initialize " + std::string(enumeration) + " from invalid String value " + text);
}

template <typename E>
Json encodeEnum(E value) {
    return std::string(rawValue(value));
}

}  // namespace

namespace deviceprofile {

DeviceProfile decode(std::string_view document) {
    Json json;
    try {
        // Strict RFC 8259: no comments; nlohmann never accepts trailing commas.
        json = Json::parse(document, nullptr, true, false);
    } catch (const Json::exception& error) {
        // Syntax errors, and numbers too large for a double (an out-of-range error, not a
        // parse error), both mean the file is not usable JSON.
        throw DecodingError(DecodingError::Kind::dataCorrupted, "",
                            std::string("The given data was not valid JSON. ") + error.what());
    }
    return fromJson<DeviceProfile>(json);
}

std::string encodedFile(const DeviceProfile& profile) {
    // Objects keep their keys sorted, so the text comes out with sorted keys.
    return toJson(profile).dump(2) + "\n";
}

}  // namespace deviceprofile

// Numbers: an integer first, then a list of integers; the list's error when both fail.
Json JsonCoding<Profile::Numbers>::encode(const Profile::Numbers& numbers) {
    if (numbers.isStart()) return std::get<std::int64_t>(numbers.value);
    return toJson(std::get<std::vector<std::int64_t>>(numbers.value));
}

Profile::Numbers JsonCoding<Profile::Numbers>::decode(const Json& json, const std::string& path) {
    try {
        return Profile::Numbers::start(fromJson<std::int64_t>(json, path));
    } catch (const DecodingError&) {
        return Profile::Numbers::list(fromJson<std::vector<std::int64_t>>(json, path));
    }
}

// Points: a list of points first, then one point; the one point's error when both fail.
Json JsonCoding<Profile::Points>::encode(const Profile::Points& points) {
    if (points.isOne()) return toJson(std::get<std::vector<double>>(points.value));
    return toJson(std::get<std::vector<std::vector<double>>>(points.value));
}

Profile::Points JsonCoding<Profile::Points>::decode(const Json& json, const std::string& path) {
    try {
        return Profile::Points::each(fromJson<std::vector<std::vector<double>>>(json, path));
    } catch (const DecodingError&) {
        return Profile::Points::one(fromJson<std::vector<double>>(json, path));
    }
}

Json JsonCoding<Profile::ControlType>::encode(const Profile::ControlType& value) {
    return encodeEnum(value);
}
Profile::ControlType JsonCoding<Profile::ControlType>::decode(const Json& json,
                                                              const std::string& path) {
    return decodeEnum<Profile::ControlType>(json, path, "ControlType");
}

Json JsonCoding<Profile::Encoding>::encode(const Profile::Encoding& value) {
    return encodeEnum(value);
}
Profile::Encoding JsonCoding<Profile::Encoding>::decode(const Json& json, const std::string& path) {
    return decodeEnum<Profile::Encoding>(json, path, "Encoding");
}

Json JsonCoding<Profile::Feedback>::encode(const Profile::Feedback& value) {
    return encodeEnum(value);
}
Profile::Feedback JsonCoding<Profile::Feedback>::decode(const Json& json, const std::string& path) {
    return decodeEnum<Profile::Feedback>(json, path, "Feedback");
}

Json JsonCoding<Profile::LightColors>::encode(const Profile::LightColors& value) {
    return encodeEnum(value);
}
Profile::LightColors JsonCoding<Profile::LightColors>::decode(const Json& json,
                                                              const std::string& path) {
    return decodeEnum<Profile::LightColors>(json, path, "LightColors");
}

Json JsonCoding<Profile::PairBy>::encode(const Profile::PairBy& value) {
    return encodeEnum(value);
}
Profile::PairBy JsonCoding<Profile::PairBy>::decode(const Json& json, const std::string& path) {
    return decodeEnum<Profile::PairBy>(json, path, "PairBy");
}

Json JsonCoding<Profile::PadShape>::encode(const Profile::PadShape& value) {
    return encodeEnum(value);
}
Profile::PadShape JsonCoding<Profile::PadShape>::decode(const Json& json, const std::string& path) {
    return decodeEnum<Profile::PadShape>(json, path, "PadShape");
}

// Keyed records read their keys in field order, so the first failing key is the one reported.

Json JsonCoding<Profile::Push>::encode(const Profile::Push& push) {
    return JsonObjectWriter()
        .set("cc", push.cc)
        .set("note", push.note)
        .set("program", push.program)
        .set("channel", push.channel)
        .take();
}

Profile::Push JsonCoding<Profile::Push>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::Push push;
    push.cc = r.optional<Profile::Numbers>("cc");
    push.note = r.optional<Profile::Numbers>("note");
    push.program = r.optional<Profile::Numbers>("program");
    push.channel = r.optional<std::int64_t>("channel");
    return push;
}

Json JsonCoding<Profile::Light>::encode(const Profile::Light& light) {
    return JsonObjectWriter()
        .set("cc", light.cc)
        .set("note", light.note)
        .set("red", light.red)
        .set("channel", light.channel)
        .set("sysex", light.sysex)
        .set("index", light.index)
        .set("colors", light.colors)
        .take();
}

Profile::Light JsonCoding<Profile::Light>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::Light light;
    light.cc = r.optional<Profile::Numbers>("cc");
    light.note = r.optional<Profile::Numbers>("note");
    light.red = r.optional<Profile::Numbers>("red");
    light.channel = r.optional<std::int64_t>("channel");
    light.sysex = r.optional<std::string>("sysex");
    light.index = r.optional<Profile::Numbers>("index");
    light.colors = r.optional<Profile::LightColors>("colors");
    return light;
}

Json JsonCoding<Profile::PlaceGrid>::encode(const Profile::PlaceGrid& grid) {
    return JsonObjectWriter()
        .set("origin", grid.origin)
        .set("columns", grid.columns)
        .set("pitch", grid.pitch)
        .take();
}

Profile::PlaceGrid JsonCoding<Profile::PlaceGrid>::decode(const Json& json,
                                                          const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::PlaceGrid grid;
    grid.origin = r.required<std::vector<double>>("origin");
    grid.columns = r.required<std::int64_t>("columns");
    grid.pitch = r.required<std::vector<double>>("pitch");
    return grid;
}

Json JsonCoding<Profile::Face>::encode(const Profile::Face& face) {
    return JsonObjectWriter()
        .set("width", face.width)
        .set("height", face.height)
        .set("corner", face.corner)
        .take();
}

Profile::Face JsonCoding<Profile::Face>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::Face face;
    face.width = r.required<double>("width");
    face.height = r.required<double>("height");
    face.corner = r.optional<double>("corner");
    return face;
}

Json JsonCoding<Profile::ControlGroup>::encode(const Profile::ControlGroup& group) {
    return JsonObjectWriter()
        .set("type", group.type)
        .set("count", group.count)
        .set("cc", group.cc)
        .set("note", group.note)
        .set("channel", group.channel)
        .set("encoding", group.encoding)
        .set("push", group.push)
        .set("shift", group.shift)
        .set("feedback", group.feedback)
        .set("at", group.at)
        .set("grid", group.grid)
        .set("size", group.size)
        .set("orientation", group.orientation)
        .set("segments", group.segments)
        .set("label", group.label)
        .set("shape", group.shape)
        .set("light", group.light)
        .take();
}

Profile::ControlGroup JsonCoding<Profile::ControlGroup>::decode(const Json& json,
                                                                const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::ControlGroup group;
    group.type = r.required<Profile::ControlType>("type");
    group.count = r.optional<std::int64_t>("count");
    group.cc = r.optional<Profile::Numbers>("cc");
    group.note = r.optional<Profile::Numbers>("note");
    group.channel = r.optional<std::int64_t>("channel");
    group.encoding = r.optional<Profile::Encoding>("encoding");
    group.push = r.optional<Profile::Push>("push");
    group.shift = r.optional<Profile::Push>("shift");
    group.feedback = r.optional<Profile::Feedback>("feedback");
    group.at = r.optional<Profile::Points>("at");
    group.grid = r.optional<Profile::PlaceGrid>("grid");
    group.size = r.optional<std::vector<double>>("size");
    group.orientation = r.optional<std::string>("orientation");
    group.segments = r.optional<std::int64_t>("segments");
    group.label = r.optional<std::string>("label");
    group.shape = r.optional<Profile::PadShape>("shape");
    group.light = r.optional<Profile::Light>("light");
    return group;
}

Json JsonCoding<Profile::Bank>::encode(const Profile::Bank& bank) {
    return JsonObjectWriter()
        .set("name", bank.name)
        .set("channel", bank.channel)
        .set("controls", bank.controls)
        .take();
}

Profile::Bank JsonCoding<Profile::Bank>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::Bank bank;
    bank.name = r.optional<std::string>("name");
    bank.channel = r.optional<std::int64_t>("channel");
    bank.controls = r.optional<std::vector<Profile::ControlGroup>>("controls");
    return bank;
}

Json JsonCoding<Profile::Pairs>::encode(const Profile::Pairs& pairs) {
    return JsonObjectWriter()
        .set("turns", pairs.turns)
        .set("presses", pairs.presses)
        .set("name", pairs.name)
        .set("by", pairs.by)
        .take();
}

Profile::Pairs JsonCoding<Profile::Pairs>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile::Pairs pairs;
    pairs.turns = r.required<std::string>("turns");
    pairs.presses = r.required<std::string>("presses");
    pairs.name = r.optional<std::string>("name");
    pairs.by = r.optional<Profile::PairBy>("by");
    return pairs;
}

Json JsonCoding<Profile>::encode(const Profile& profile) {
    return JsonObjectWriter()
        .set("name", profile.name)
        .set("shortName", profile.shortName)
        .set("match", profile.match)
        .set("ignore", profile.ignore)
        .set("columns", profile.columns)
        .set("channel", profile.channel)
        .set("controls", profile.controls)
        .set("banks", profile.banks)
        .set("layout", profile.layout)
        .set("pairs", profile.pairs)
        .set("bankButtons", profile.bankButtons)
        .set("bankSelect", profile.bankSelect)
        .set("hardware", profile.hardware)
        .set("connect", profile.connect)
        .set("release", profile.release)
        .set("modeChange", profile.modeChange)
        .set("face", profile.face)
        .take();
}

Profile JsonCoding<Profile>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    Profile profile;
    profile.name = r.required<std::string>("name");
    profile.shortName = r.optional<std::string>("shortName");
    profile.match = r.required<std::vector<std::string>>("match");
    profile.ignore = r.optional<std::vector<std::string>>("ignore");
    profile.columns = r.optional<std::int64_t>("columns");
    profile.channel = r.optional<std::int64_t>("channel");
    profile.controls = r.optional<std::vector<Profile::ControlGroup>>("controls");
    profile.banks = r.optional<std::vector<Profile::Bank>>("banks");
    profile.layout = r.optional<std::vector<std::vector<std::string>>>("layout");
    profile.pairs = r.optional<Profile::Pairs>("pairs");
    profile.bankButtons = r.optional<std::vector<std::string>>("bankButtons");
    profile.bankSelect = r.optional<Profile::Push>("bankSelect");
    profile.hardware = r.optional<std::string>("hardware");
    profile.connect = r.optional<std::vector<std::string>>("connect");
    profile.release = r.optional<std::vector<std::string>>("release");
    profile.modeChange = r.optional<std::string>("modeChange");
    profile.face = r.optional<Profile::Face>("face");
    return profile;
}

}  // namespace veldrin
