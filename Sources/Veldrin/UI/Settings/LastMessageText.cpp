#include "Veldrin/UI/Settings/LastMessageText.h"

#include <QFontDatabase>

#include "Veldrin/UI/Models/Settings/TwisterSettingsModel.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "VeldrinCore/Midi/LastMIDIMessage.h"

namespace veldrin {

namespace {

QFont monospacedCalloutFont(const QFont& base) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont callout = SettingsForm::calloutFont(base);
    if (callout.pointSizeF() > 0) {
        font.setPointSizeF(callout.pointSizeF());
    } else {
        font.setPixelSize(callout.pixelSize());
    }
    return font;
}

QString shownText(const std::optional<std::string>& message) {
    return QString::fromStdString(TwisterSettingsModel::lastMessageText(message));
}

}  // namespace

LastMessageText::LastMessageText(LastMIDIMessage& message, QWidget* parent) : QLabel(parent) {
    setObjectName("lastMessage");
    setTextFormat(Qt::PlainText);
    setFont(monospacedCalloutFont(font()));
    SettingsForm::setTextColor(*this, SettingsForm::secondaryColor);
    setText(shownText(*message.text));
    observer_ = message.text.changed.connect(
        [this](const std::optional<std::string>& latest) { setText(shownText(latest)); });
}

}  // namespace veldrin
