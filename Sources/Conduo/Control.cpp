#include "Conduo/Control.h"

#include <algorithm>

#include "Conduo/Limits.h"
#include "Conduo/Update.h"
#include "VeldrinCore/Foundation/Overloaded.h"

namespace conduo {

const std::array<Control::Kind, 5>& Control::Kind::known() {
    static const std::array<Kind, 5> kinds{level(), steps(), toggle(), button(), meter()};
    return kinds;
}

bool Control::Kind::isKnown() const {
    const auto& kinds = known();
    return std::find(kinds.begin(), kinds.end(), *this) != kinds.end();
}

Control Control::make(std::string id, std::optional<std::string> name, Kind kind,
                      std::optional<double> value, std::optional<std::string> text,
                      std::optional<bool> on, std::optional<std::string> group,
                      std::optional<int> channels, bool readOnly) {
    Control control;
    control.name = name ? std::move(*name) : id;
    control.id = std::move(id);
    control.kind = std::move(kind);
    control.value = value;
    control.text = std::move(text);
    control.on = on;
    control.group = std::move(group);
    control.channels = channels;
    control.readOnly = readOnly;
    return control;
}

Control Control::definition() const {
    Control bare = *this;
    bare.value.reset();
    bare.text.reset();
    bare.on.reset();
    return bare;
}

void Control::apply(const Update& update) {
    if (update.value) value = Limits::limitValue(*update.value);
    std::visit(
        veldrin::Overloaded{
            [](const Update::LeaveText&) {},
            [this](const Update::ClearText&) { text.reset(); },
            [this](const std::string& newText) { text = Limits::clean(newText, Limits::maxText); },
        },
        update.text);
    if (update.on) on = update.on;
    if (update.name) {
        std::string cleaned = Limits::clean(*update.name, Limits::maxName);
        if (!cleaned.empty()) name = std::move(cleaned);
    }
}

}  // namespace conduo

namespace veldrin {

Json JsonCoding<conduo::Control>::encode(const conduo::Control& control) {
    Json json = Json::object();
    json["id"] = control.id;
    json["name"] = control.name;
    json["kind"] = control.kind.rawValue();
    if (control.value) json["value"] = *control.value;
    if (control.text) json["text"] = *control.text;
    if (control.on) json["on"] = *control.on;
    if (control.group) json["group"] = *control.group;
    if (control.channels) json["channels"] = *control.channels;
    json["readOnly"] = control.readOnly;
    return json;
}

conduo::Control JsonCoding<conduo::Control>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    conduo::Control control;
    control.id = reader.required<std::string>("id");
    // "name" and "kind" may be missing, but when present they must be texts.
    control.name = reader.optional<std::string>("name").value_or(control.id);
    control.kind = conduo::Control::Kind(reader.optional<std::string>("kind").value_or("button"));
    control.value = reader.lenientOptional<double>("value", std::nullopt);
    control.text = reader.lenientOptional<std::string>("text", std::nullopt);
    control.on = reader.lenientOptional<bool>("on", std::nullopt);
    control.group = reader.lenientOptional<std::string>("group", std::nullopt);
    control.channels = reader.lenientOptional<int>("channels", std::nullopt);
    control.readOnly = reader.lenient<bool>("readOnly", false);
    return control;
}

}  // namespace veldrin
