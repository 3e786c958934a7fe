#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

#include "Veldrin/UI/Common/LookFollower.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPalette;
class QPixmap;
class QVBoxLayout;

namespace veldrin {

class SettingsSection;

// A settings page's grouped form: sections stacked top to bottom, each with an optional header,
// its rows in a rounded box, and an optional footer in the caption font and the secondary
// colour (`SettingsSection`). Sections of different owners (a page's own rows, a target's
// connection sections) are forms of their own placed in one another; an empty form takes no
// room. Also the form's shared looks: the secondary colour, the caption, callout and headline
// fonts, and the labels built from them.
class SettingsForm : public QWidget {
  public:
    // The space between a page's edges and its form.
    static constexpr int kPageMargin = 20;
    // The space between neighbouring sections.
    static constexpr int kSectionSpacing = 18;

    explicit SettingsForm(QWidget* parent = nullptr);

    SettingsSection* addSection(const QString& header = {}, const QString& footer = {});
    // Another form (or any widget) placed below the sections so far, full width.
    void addWidget(QWidget* widget);

    // The colour of secondary text: the window's text at the look's reduced opacity.
    static QColor secondaryColor(const QPalette& palette);
    // A status light's green (a line saying something worked takes the look's success colour).
    static QColor green();
    static QColor red();

    static QFont captionFont(const QFont& base);
    static QFont calloutFont(const QFont& base);
    static QFont headlineFont(const QFont& base);
    static QFont monospacedCaptionFont(const QFont& base);

    // A label of wrapping text in the secondary colour.
    static QLabel* secondaryLabel(const QString& text = {});
    // The same in the caption font: footers and notes.
    static QLabel* captionLabel(const QString& text = {});
    // Paragraphs that wrap onto as many lines as they need.
    static QLabel* paragraphLabel(const QString& text = {});
    static QLabel* headlineLabel(const QString& text);
    // A failure line in red.
    static QLabel* errorLabel(const QString& text = {});
    // A confirmation: the icon "checkmark.circle.fill" and the text, in green.
    static QWidget* confirmation(QLabel** text);
    // A failure: the symbol "exclamationmark.triangle.fill" and the text, small, warning-coloured.
    static QWidget* warningLine(QLabel** text);
    // `symbol` drawn `side` points square in `color`, for a label.
    static QPixmap symbolPixmap(std::string_view symbol, const QColor& color, int side,
                                qreal ratio);
    // Paints `label`'s text in a tone of the palette it inherits (kept in step with the look),
    // or in one colour for both looks.
    static void setTextColor(QLabel& label, Tone tone);
    static void setTextColor(QLabel& label, const QColor& color);

    // Redraws a pop-up menu with `titles` and `selected` chosen, without announcing it as the
    // user's choice; the items are replaced only when their texts changed.
    static void fillPopup(QComboBox& popup, const std::vector<std::string>& titles, int selected);
    // Shows `text` in a field without announcing it as the user's edit; a field that already
    // shows it keeps its cursor.
    static void showText(QLineEdit& field, const std::string& text);

  private:
    QVBoxLayout* layout_;
};

}  // namespace veldrin
