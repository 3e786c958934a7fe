#include "VeldrinCore/Targets/RadioRA2/RadioRA2Catalog.h"

#include <charconv>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

std::optional<std::int64_t> parseRadioRA2Integer(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

std::optional<std::int64_t> integerAttribute(const XmlEventReader::Attributes& attributes,
                                             std::string_view name) {
    const std::string* value = XmlEventReader::find(attributes, name);
    if (!value) return std::nullopt;
    return parseRadioRA2Integer(*value);
}

std::string textAttribute(const XmlEventReader::Attributes& attributes, std::string_view name,
                          std::string fallback) {
    const std::string* value = XmlEventReader::find(attributes, name);
    return value ? *value : std::move(fallback);
}

}  // namespace

void RadioRA2Catalog::Delegate::elementStarted(std::string_view name,
                                               const XmlEventReader::Attributes& attributes) {
    if (name == "Area") {
        areas_.push_back(textAttribute(attributes, "Name", ""));
    } else if (name == "Output") {
        if (auto id = integerAttribute(attributes, "IntegrationID")) {
            contents.outputs.push_back(RadioRA2Output{
                *id, textAttribute(attributes, "Name", "Output " + std::to_string(*id)),
                innermostArea(), textAttribute(attributes, "OutputType", "")});
        }
    } else if (name == "Device") {
        device_.reset();
        if (auto id = integerAttribute(attributes, "IntegrationID")) {
            device_ =
                OpenDevice{*id, textAttribute(attributes, "Name", "Keypad " + std::to_string(*id))};
        }
    } else if (name == "Component") {
        component_.reset();
        const std::string* type = XmlEventReader::find(attributes, "ComponentType");
        if (type && *type == "BUTTON") component_ = integerAttribute(attributes, "ComponentNumber");
    } else if (name == "Button") {
        if (device_ && component_) addButton(attributes);
    }
}

void RadioRA2Catalog::Delegate::elementEnded(std::string_view name) {
    if (name == "Area") {
        if (!areas_.empty()) areas_.pop_back();
    } else if (name == "Device") {
        device_.reset();
    } else if (name == "Component") {
        component_.reset();
    }
}

void RadioRA2Catalog::Delegate::addButton(const XmlEventReader::Attributes& attributes) {
    std::string name = text::trimmingWhitespace(textAttribute(attributes, "Engraving", ""));
    if (name.empty()) {
        name = textAttribute(attributes, "Name", "Button " + std::to_string(*component_));
    }
    contents.buttons.push_back(
        RadioRA2Button{device_->id, *component_, std::move(name), device_->name, innermostArea()});
}

RadioRA2Catalog::Contents RadioRA2Catalog::parse(std::string_view document) {
    Delegate delegate;
    XmlEventReader::read(document,
                         {[&](std::string_view name, const XmlEventReader::Attributes& attributes) {
                              delegate.elementStarted(name, attributes);
                          },
                          [&](std::string_view name) { delegate.elementEnded(name); }});
    return std::move(delegate.contents);
}

}  // namespace veldrin
