#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace veldrin {

// One section of a settings form: an optional header, its rows in a rounded box with a thin
// line between neighbouring rows, and an optional footer in the caption font and the secondary
// colour. A labelled row shows its label at the leading edge and its value or controls at the
// trailing edge; a control's help text is its tooltip. Rows are hidden and shown as the
// section's state asks; the lines follow the rows that are shown, and a box without a shown row
// is left out.
class SettingsSection : public QWidget {
  public:
    explicit SettingsSection(const QString& header = {}, const QString& footer = {},
                             QWidget* parent = nullptr);

    // A row with `label` at the leading edge and `value` at the trailing edge; `help` becomes
    // the tooltip of the label and of the value. Gives the row, to hide or show.
    QWidget* addRow(const QString& label, QWidget* value, const QString& help = {});
    // A row of `content` across the box's width.
    QWidget* addWideRow(QWidget* content);
    // A row of a text field named `name` at least `kFieldWidth` wide; `edited` gets what the user
    // typed (never the texts the page shows in it).
    QLineEdit* addTextFieldRow(const QString& label, const char* name,
                               std::function<void(const std::string&)> edited);
    void setRowVisible(QWidget* row, bool visible);
    // For rows that follow a list: a row given by `addRow` or `addWideRow` moved to place
    // `index` among the rows, or taken out and deleted.
    void moveRow(QWidget* row, int index);
    void removeRow(QWidget* row);

    // Places `accessory` (a small button) at the trailing edge of the header line.
    void setHeaderAccessory(QWidget* accessory);
    void setFooter(const QString& text);
    QLabel* header() const { return header_; }
    QLabel* footer() const { return footer_; }

    // The row's height at least, for rows of a single line.
    static constexpr int kRowHeight = 30;
    // A text field's width at least.
    static constexpr int kFieldWidth = 240;

  private:
    class Box;

    QWidget* addRowWidget(QWidget* row);
    void updateBox();

    QLabel* header_;
    Box* box_;
    QVBoxLayout* rows_;
    QLabel* footer_;
};

}  // namespace veldrin
