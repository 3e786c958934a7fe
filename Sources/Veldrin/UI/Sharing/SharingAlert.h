#pragma once

#include <QDialog>
#include <vector>

#include "Veldrin/UI/Models/Sharing/SharedImporter.h"

class QPushButton;
class QLabel;

namespace veldrin {

// A standard alert of the sharing screens: an information or warning symbol, the title in
// bold, the informative text (in a scrolling area when it is long) and the buttons in order,
// the first the default (Return). Escape chooses the last button when there are several.
// `exec()` gives the chosen button's place.
class SharingAlert : public QDialog {
  public:
    // The tallest the text grows before it scrolls.
    static constexpr int kMaxTextHeight = 360;

    explicit SharingAlert(const SharedImporter::Alert& alert, QWidget* parent = nullptr);

    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    QLabel* text() const { return text_; }

  protected:
    void reject() override;

  private:
    std::vector<QPushButton*> buttons_;
    QLabel* text_;
};

}  // namespace veldrin
