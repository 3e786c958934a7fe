#pragma once

#include <QDialog>
#include <QPalette>
#include <QString>
#include <optional>
#include <string>

namespace veldrin {

// The app's About window: icon, name, version and the short credits with their links.
class AboutDialog : public QDialog {
  public:
    // `acknowledgementsPath` is the acknowledgements file when it exists.
    explicit AboutDialog(const std::optional<std::string>& acknowledgementsPath,
                         QWidget* parent = nullptr);

    // Opens the one About window (made on first use) and brings it to the front.
    static void showAbout();

    // The acknowledgements file in the app's installed data folder, when it is there.
    static std::optional<std::string> installedAcknowledgements();

    // The credits as centred rich text in the colours of `palette`.
    static QString creditsHTML(const std::optional<std::string>& acknowledgementsPath,
                               const QPalette& palette);
};

}  // namespace veldrin
