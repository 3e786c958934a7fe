#include "Veldrin/UI/Shell/AboutDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <vector>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Models/Shell/AboutCredits.h"

namespace veldrin {

namespace {

using Run = AboutCredits::Run;

QColor blended(const QColor& text, const QColor& window, double textShare) {
    return QColor::fromRgbF(
        static_cast<float>(text.redF() * textShare + window.redF() * (1 - textShare)),
        static_cast<float>(text.greenF() * textShare + window.greenF() * (1 - textShare)),
        static_cast<float>(text.blueF() * textShare + window.blueF() * (1 - textShare)));
}

QColor toneColor(Run::Tone tone, const QPalette& palette) {
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    switch (tone) {
        case Run::Tone::label:
            return text;
        case Run::Tone::secondary:
            return blended(text, window, TextColors::lookOf(palette).secondaryOpacity);
        case Run::Tone::tertiary:
            return blended(text, window, TextColors::lookOf(palette).tertiaryOpacity);
    }
    return text;
}

QString span(const QString& text, const Run& run, const QPalette& palette) {
    const QString colored = QStringLiteral("<span style=\"color:%1\">%2</span>")
                                .arg(toneColor(run.tone, palette).name(), text.toHtmlEscaped());
    if (!run.link) return colored;
    return QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
        .arg(QString::fromStdString(*run.link).toHtmlEscaped(), toneColor(run.tone, palette).name(),
             text.toHtmlEscaped());
}

struct Paragraph {
    double spacingBefore = 0;
    QString html;
    bool isEmpty = true;
};

}  // namespace

// Runs are split into paragraphs at their line feeds; a paragraph takes the spacing of the
// run that starts it.
QString AboutDialog::creditsHTML(const std::optional<std::string>& acknowledgementsPath,
                                 const QPalette& palette) {
    std::vector<Paragraph> paragraphs(1);
    for (const Run& run : AboutCredits::runs(acknowledgementsPath)) {
        const QStringList pieces = QString::fromStdString(run.text).split('\n');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0) paragraphs.emplace_back();
            Paragraph& paragraph = paragraphs.back();
            if (paragraph.isEmpty) paragraph.spacingBefore = run.spacingBefore;
            if (pieces[i].isEmpty()) continue;
            paragraph.html += span(pieces[i], run, palette);
            paragraph.isEmpty = false;
        }
    }
    QString html;
    for (const Paragraph& paragraph : paragraphs) {
        if (paragraph.isEmpty) continue;
        html += QStringLiteral(
                    "<p align=\"center\" style=\"margin:0; margin-top:%1px; "
                    "white-space:pre-wrap\">%2</p>")
                    .arg(paragraph.spacingBefore)
                    .arg(paragraph.html);
    }
    return html;
}

AboutDialog::AboutDialog(const std::optional<std::string>& acknowledgementsPath, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Veldrin"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);

    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* name = new QLabel(QStringLiteral("Veldrin"), this);
    QFont nameFont = name->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version =
        new QLabel(QStringLiteral("Version %1").arg(QApplication::applicationVersion()), this);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* credits = new QLabel(this);
    QFont small = credits->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    credits->setFont(small);
    credits->setTextFormat(Qt::RichText);
    credits->setText(creditsHTML(acknowledgementsPath, palette()));
    credits->setOpenExternalLinks(true);
    credits->setTextInteractionFlags(Qt::TextBrowserInteraction);
    credits->setWordWrap(true);
    layout->addWidget(credits);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<std::string> AboutDialog::installedAcknowledgements() {
    const QString path =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/veldrin/" +
                        AboutCredits::kAcknowledgementsFile);
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path.toStdString();
}

void AboutDialog::showAbout() {
    static QPointer<AboutDialog> dialog;
    if (!dialog) {
        dialog = new AboutDialog(installedAcknowledgements());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace veldrin
