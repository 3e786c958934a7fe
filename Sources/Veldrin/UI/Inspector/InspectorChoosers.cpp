#include "Veldrin/UI/Inspector/InspectorChoosers.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "VeldrinCore/Targets/UA/UAControlLabel.h"

namespace veldrin {

StandInField::StandInField(std::function<std::string()> text, std::string placeholder,
                           QWidget* parent)
    : BoundField(parent), text_(std::move(text)), placeholder_(std::move(placeholder)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label_ = new QLabel;
    label_->setObjectName("standIn");
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setTextFormat(Qt::PlainText);
    layout->addWidget(label_);
    refresh();
}

void StandInField::refresh() {
    const std::string text = text_ ? text_() : std::string();
    const bool empty = text.empty();
    label_->setText(InspectorStyle::qs(empty ? placeholder_ : text));
    InspectorStyle::setTextColor(label_,
                                 empty ? Tone(TextColors::secondary) : Tone(TextColors::primary));
}

BoundField* ChooserFactory::shortcut(FieldBinding<std::string> name, const std::string& placeholder,
                                     bool allowsNone) const {
    if (c_.shortcut) return c_.shortcut(std::move(name), placeholder, allowsNone);
    return new StandInField(name.get, placeholder);
}

BoundField* ChooserFactory::keys(std::function<std::string()> fieldID,
                                 FieldBinding<std::optional<KeyAction>> keys) const {
    if (c_.keys) return c_.keys(std::move(fieldID), std::move(keys));
    return new StandInField(
        [get = keys.get] {
            const auto action = get();
            return action ? action->label() : std::string();
        },
        "None");
}

BoundField* ChooserFactory::app(FieldBinding<std::string> bundleIdentifier) const {
    if (c_.app) return c_.app(std::move(bundleIdentifier));
    return new StandInField(bundleIdentifier.get, "Choose…");
}

void ChooserFactory::chooseApp(std::function<void(const std::string&)> chosen) const {
    if (c_.chooseApp) c_.chooseApp(std::move(chosen));
}

BoundField* ChooserFactory::hueResource(FieldBinding<std::string> resource) const {
    if (c_.hueResource) return c_.hueResource(std::move(resource));
    return new StandInField(resource.get, "Choose a light, room or zone…");
}

BoundField* ChooserFactory::uaChannel(ControlEngine& engine, std::function<std::int64_t()> id,
                                      std::function<std::string()> channelName) const {
    if (c_.uaChannel) return c_.uaChannel(engine, std::move(id));
    return new StandInField(std::move(channelName), "Choose a channel…");
}

BoundField* ChooserFactory::uaControl(const std::string& title, FieldBinding<std::string> control,
                                      std::function<std::vector<UAControl>()> options,
                                      std::function<const UAChannel*()> channel) const {
    if (c_.uaControl) {
        return c_.uaControl(title, std::move(control), std::move(options), std::move(channel));
    }
    return new StandInField(
        [get = control.get, channel] {
            const std::string path = get();
            return path.empty() ? std::string() : UAControlLabel::label(path, channel());
        },
        "Nothing");
}

BoundField* ChooserFactory::uaLearn(ControlEngine& engine, std::function<std::int64_t()> id) const {
    if (c_.uaLearn) return c_.uaLearn(engine, std::move(id));
    return nullptr;
}

}  // namespace veldrin
