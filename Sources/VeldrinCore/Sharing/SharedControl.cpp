#include "VeldrinCore/Sharing/SharedControl.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

namespace {

Json encodeNames(const SharedControl::Names& names) {
    Json object = Json::object();
    for (const auto& [key, value] : names) object[key] = value;
    return object;
}

SharedControl::Names decodeNames(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    SharedControl::Names names;
    for (const auto& [key, value] : json.items()) {
        names.emplace(key, fromJson<std::string>(value, r.pathOf(key)));
    }
    return names;
}

}  // namespace

std::optional<std::string> SharedControl::hueKey(const std::optional<Names>& names) {
    const std::string* hue = name(names, kHue);
    if (!hue) return std::nullopt;
    const std::string* kind = name(names, kHueKind);
    const std::string* room = name(names, kHueRoom);
    return (kind ? *kind : std::string("light")) + "/" + (room ? *room : std::string()) + "/" +
           *hue;
}

const std::string* SharedControl::name(const std::optional<Names>& names, std::string_view key) {
    if (!names) return nullptr;
    const auto it = names->find(std::string(key));
    return it == names->end() ? nullptr : &it->second;
}

Json JsonCoding<SharedControl>::encode(const SharedControl& control) {
    JsonObjectWriter writer;
    writer.set("bank", control.bank)
        .set("control", control.control)
        .set("isShiftLayer", control.isShiftLayer)
        .set("mapping", control.mapping);
    if (control.names) writer.setJson("names", encodeNames(*control.names));
    return writer.take();
}

SharedControl JsonCoding<SharedControl>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    SharedControl control;
    control.bank = r.required<std::int64_t>("bank");
    control.control = r.required<std::int64_t>("control");
    control.isShiftLayer = r.required<bool>("isShiftLayer");
    control.mapping = r.required<EncoderMapping>("mapping");
    if (const Json* names = r.find("names"); names && !names->is_null()) {
        control.names = decodeNames(*names, r.pathOf("names"));
    }
    return control;
}

}  // namespace veldrin
