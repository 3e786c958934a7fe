#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace veldrin {

// The grouped form every settings page is built in: sections on rounded panels, each with an
// optional heading above it, its rows separated by thin lines, and an optional footer in the
// caption font and the secondary colour below it. Rows are any widgets; `row` lays out the
// usual one (a label at the leading edge, the controls at the trailing edge).
class SettingsForm : public QWidget {
  public:
    static constexpr int kMargin = 20;
    static constexpr int kSectionSpacing = 18;
    static constexpr int kCornerRadius = 8;

    // One section's panel of rows.
    class Section : public QWidget {
      public:
        explicit Section(QWidget* parent = nullptr);
        void addRow(QWidget* row);

      protected:
        void paintEvent(QPaintEvent* event) override;

      private:
        QVBoxLayout* rows_;
        int count_ = 0;
    };

    // Text in the secondary colour (details, footers, values that only inform), which follows
    // the light or dark look as it changes.
    class SecondaryText : public QLabel {
      public:
        explicit SecondaryText(const QString& text, QWidget* parent = nullptr);

      protected:
        void changeEvent(QEvent* event) override;

      private:
        void applyColor();
    };

    explicit SettingsForm(QWidget* parent = nullptr);

    // A new section at the end of the form.
    Section* addSection(const QString& header = {}, const QString& footer = {});

    // A labelled row: `title` above `detail` (when given) at the leading edge, `trailing` at
    // the trailing edge.
    static QWidget* row(const QString& title, const QString& detail, QWidget* trailing);

    // The colours and fonts the pages share; the secondary colour is the text colour that
    // `widget` inherits, faded.
    static QColor secondaryColor(const QWidget* widget);
    static QFont captionFont(const QWidget* widget);
    static QFont calloutFont(const QWidget* widget);

  private:
    QVBoxLayout* sections_;
};

}  // namespace veldrin
