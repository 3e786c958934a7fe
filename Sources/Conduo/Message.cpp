#include "Conduo/Message.h"

#include <algorithm>
#include <cmath>

#include <unicode/utf8.h>

#include "Conduo/JsonWriter.h"
#include "Conduo/Limits.h"
#include "VeldrinCore/Foundation/Overloaded.h"
#include "VeldrinCore/Foundation/Text.h"

namespace conduo {

using veldrin::Json;

namespace {

constexpr std::string_view kNotAnObject = "Each line must be a JSON object with a \"type\"";
constexpr double kMaxWholeNumber = 1'000'000'000;
constexpr int kMaxSteps = 10'000;

// The member `key` of `object`, or none when it is missing.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// Members are read strictly by JSON type: a member of another type counts as missing.
std::optional<std::string> textMember(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<double> numberMember(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<double>();
}

std::optional<bool> booleanMember(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

// A finite number of at most a billion in magnitude, rounded half away from zero. The range
// is checked on the double, before any conversion to an integer.
std::optional<int> wholeNumberMember(const Json& object, const char* key) {
    const auto number = numberMember(object, key);
    if (!number || !std::isfinite(*number) || std::fabs(*number) > kMaxWholeNumber) {
        return std::nullopt;
    }
    return static_cast<int>(std::round(*number));
}

bool isWhitespaceOrLineBreak(UChar32 scalar) {
    switch (scalar) {
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x85:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return scalar >= 0 && veldrin::text::isWhitespace(static_cast<char32_t>(scalar));
    }
}

// `text` without white space and line breaks at either end.
std::string trimmed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 scalar = 0;
        U8_NEXT(bytes, next, length, scalar);
        if (!isWhitespaceOrLineBreak(scalar)) break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 scalar = 0;
        U8_PREV(bytes, start, previous, scalar);
        if (!isWhitespaceOrLineBreak(scalar)) break;
        end = previous;
    }
    return std::string(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

Message::DecodeError error(std::string description) {
    return Message::DecodeError{std::move(description)};
}

Message::DecodeError missingId(std::string_view type) {
    return error(std::string(type) + " needs an \"id\"");
}

// The cleaned "id", or none when it is missing, not text, or cleans to nothing.
std::optional<std::string> idMember(const Json& object) {
    auto id = textMember(object, "id");
    if (!id) return std::nullopt;
    std::string cleaned = Limits::clean(*id, Limits::maxName);
    if (cleaned.empty()) return std::nullopt;
    return cleaned;
}

Message::Decoded readHello(const Json& object) {
    const auto app = textMember(object, "app");
    // Trimmed after cleaning, so no space uncovered by a dropped control or the length cut
    // stays at either end and the app reads back the same from the hello this one encodes.
    const std::string cleanApp = app ? trimmed(Limits::clean(*app, Limits::maxName)) : "";
    if (cleanApp.empty()) return error("hello needs \"app\": your bundle identifier");
    Hello hello;
    hello.app = cleanApp;
    const auto name = textMember(object, "name");
    hello.name = name ? Limits::clean(*name, Limits::maxName) : "";
    if (hello.name.empty()) hello.name = cleanApp;
    if (auto version = textMember(object, "version")) {
        hello.version = Limits::clean(*version, Limits::maxName);
    }
    hello.protocolVersion = wholeNumberMember(object, "protocol");
    if (auto key = textMember(object, "key")) hello.key = Limits::clean(*key, Limits::maxName);
    return Message{std::move(hello)};
}

Message::Decoded readControls(const Json& object) {
    const Json* list = member(object, "controls");
    if (!list || !list->is_array()) return error("controls needs a \"controls\" array");
    Message::Controls controls;
    for (const Json& element : *list) {
        if (auto control = Message::control(element)) {
            controls.controls.push_back(std::move(*control));
        }
    }
    return Message{std::move(controls)};
}

Message::Decoded readUpdate(const Json& object) {
    auto id = idMember(object);
    if (!id) return missingId("update");
    Update update;
    update.id = std::move(*id);
    update.value = numberMember(object, "value");
    if (const Json* text = member(object, "text")) {
        if (text->is_string()) {
            update.text = text->get<std::string>();
        } else {
            update.text = Update::ClearText{};
        }
    }
    update.on = booleanMember(object, "on");
    update.name = textMember(object, "name");
    return Message{std::move(update)};
}

// A level as read: -160 when not finite, else on a 0.1 grid within the meter range.
double meterLevel(double level) {
    if (!std::isfinite(level)) return Limits::meterFloor;
    return std::clamp(std::round(level * 10) / 10, Limits::meterFloor, Limits::meterCeiling);
}

Message::Decoded readMeter(const Json& object) {
    const Json* list = member(object, "levels");
    Message::Meter meter;
    if (list && list->is_array()) {
        // Meters have one or two channels: only the first two elements count.
        for (std::size_t i = 0; i < std::min<std::size_t>(list->size(), 2); ++i) {
            const Json& element = (*list)[i];
            if (element.is_number()) meter.levels.push_back(meterLevel(element.get<double>()));
        }
    }
    if (meter.levels.empty()) return error("meter needs \"levels\"");
    auto id = idMember(object);
    if (!id) return missingId("meter");
    meter.id = std::move(*id);
    return Message{std::move(meter)};
}

Message::Decoded readTurn(const Json& object) {
    Message::Turn turn;
    if (auto steps = wholeNumberMember(object, "steps")) {
        turn.steps = std::clamp(*steps, -kMaxSteps, kMaxSteps);
    }
    const auto value = numberMember(object, "value");
    if (value && std::isfinite(*value)) turn.value = value;
    if (!turn.steps && !turn.value) return error("turn needs \"value\" or \"steps\"");
    auto id = idMember(object);
    if (!id) return missingId("turn");
    turn.id = std::move(*id);
    return Message{std::move(turn)};
}

Message::Decoded readPress(const Json& object) {
    auto id = idMember(object);
    if (!id) return missingId("press");
    return Message{Message::Press{std::move(*id), booleanMember(object, "down").value_or(true)}};
}

Message::Decoded readMeterSubscribe(const Json& object) {
    auto id = idMember(object);
    if (!id) return missingId("meterSubscribe");
    return Message{
        Message::MeterSubscribe{std::move(*id), booleanMember(object, "on").value_or(true)}};
}

Message::Decoded readError(const Json& object) {
    const std::string text = textMember(object, "message").value_or("");
    return Message{Message::Error{Limits::clean(text, Limits::maxText)}};
}

}  // namespace

std::string_view Message::type() const {
    return std::visit(
        veldrin::Overloaded{
            [](const Hello&) -> std::string_view { return "hello"; },
            [](const Controls&) -> std::string_view { return "controls"; },
            [](const Update&) -> std::string_view { return "update"; },
            [](const Meter&) -> std::string_view { return "meter"; },
            [](const Turn&) -> std::string_view { return "turn"; },
            [](const Press&) -> std::string_view { return "press"; },
            [](const MeterSubscribe&) -> std::string_view { return "meterSubscribe"; },
            [](const Error&) -> std::string_view { return "error"; },
            [](const Unknown& unknown) -> std::string_view { return unknown.type; },
        },
        payload);
}

Json Message::number(double value) {
    if (!std::isfinite(value)) return 0;
    return value;
}

Json Message::json(const Control& control) {
    Json object = Json::object();
    object["id"] = control.id;
    object["name"] = control.name;
    object["kind"] = control.kind.rawValue();
    if (control.value) object["value"] = number(*control.value);
    if (control.text) object["text"] = *control.text;
    if (control.on) object["on"] = *control.on;
    if (control.group) object["group"] = *control.group;
    if (control.channels) object["channels"] = *control.channels;
    if (control.readOnly) object["readOnly"] = true;
    return object;
}

Json Message::jsonObject() const {
    Json object = Json::object();
    object["type"] = std::string(type());
    std::visit(veldrin::Overloaded{
                   [&](const Hello& hello) {
                       object["app"] = hello.app;
                       object["name"] = hello.name;
                       if (hello.version) object["version"] = *hello.version;
                       if (hello.protocolVersion) object["protocol"] = *hello.protocolVersion;
                       if (hello.key) object["key"] = *hello.key;
                   },
                   [&](const Controls& controls) {
                       Json list = Json::array();
                       for (const Control& control : controls.controls)
                           list.push_back(json(control));
                       object["controls"] = std::move(list);
                   },
                   [&](const Update& update) {
                       object["id"] = update.id;
                       if (update.value) object["value"] = number(*update.value);
                       std::visit(veldrin::Overloaded{
                                      [](const Update::LeaveText&) {},
                                      [&](const Update::ClearText&) { object["text"] = nullptr; },
                                      [&](const std::string& text) { object["text"] = text; },
                                  },
                                  update.text);
                       if (update.on) object["on"] = *update.on;
                       if (update.name) object["name"] = *update.name;
                   },
                   [&](const Meter& meter) {
                       object["id"] = meter.id;
                       Json levels = Json::array();
                       for (double level : meter.levels) levels.push_back(number(level));
                       object["levels"] = std::move(levels);
                   },
                   [&](const Turn& turn) {
                       object["id"] = turn.id;
                       if (turn.value) object["value"] = number(*turn.value);
                       if (turn.steps) object["steps"] = *turn.steps;
                   },
                   [&](const Press& press) {
                       object["id"] = press.id;
                       object["down"] = press.down;
                   },
                   [&](const MeterSubscribe& subscribe) {
                       object["id"] = subscribe.id;
                       object["on"] = subscribe.on;
                   },
                   [&](const Error& failure) { object["message"] = failure.message; },
                   [](const Unknown&) {},
               },
               payload);
    return object;
}

std::string Message::encoded() const {
    std::string line = JsonWriter::write(jsonObject());
    line += '\n';
    return line;
}

std::optional<Control> Message::control(const Json& element) {
    if (!element.is_object()) return std::nullopt;
    auto id = textMember(element, "id");
    auto kind = textMember(element, "kind");
    if (!id || id->empty() || !kind) return std::nullopt;
    Control control;
    control.name = textMember(element, "name").value_or(*id);
    control.id = std::move(*id);
    control.kind = Control::Kind(std::move(*kind));
    control.value = numberMember(element, "value");
    control.text = textMember(element, "text");
    control.on = booleanMember(element, "on");
    control.group = textMember(element, "group");
    control.channels = wholeNumberMember(element, "channels");
    control.readOnly = booleanMember(element, "readOnly").value_or(false);
    return control;
}

Message::Decoded Message::decode(std::string_view line) {
    Json json;
    try {
        json = Json::parse(line);
    } catch (const Json::exception&) {
        return Unparsable{};
    }
    // A bare string, number or literal is a fragment, not a line.
    if (!json.is_object() && !json.is_array()) return Unparsable{};
    const auto type = json.is_object() ? textMember(json, "type") : std::nullopt;
    if (!type) return error(std::string(kNotAnObject));

    if (*type == "hello") return readHello(json);
    if (*type == "controls") return readControls(json);
    if (*type == "update") return readUpdate(json);
    if (*type == "meter") return readMeter(json);
    if (*type == "turn") return readTurn(json);
    if (*type == "press") return readPress(json);
    if (*type == "meterSubscribe") return readMeterSubscribe(json);
    if (*type == "error") return readError(json);
    return Message{Unknown{*type}};
}

}  // namespace conduo
