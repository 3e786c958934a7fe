#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace veldrin {

// One section of the inspector's grouped form: a title, a rounded box holding the rows and a
// footer of notes under the box (caption size; each Part says its lines).
class FormSection : public QWidget {
  public:
    static constexpr double kCornerRadius = 8;
    static constexpr int kRowSpacing = 8;

    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QVBoxLayout* rows() const { return rows_; }
    QVBoxLayout* footer() const { return footer_; }
    QWidget* box() const { return box_; }

    // A row of the box with `label` at the leading side and `content` at the trailing side;
    // `help` is the whole row's tooltip.
    QWidget* addLabelledRow(const QString& label, QWidget* content, const QString& help = {});

  private:
    QLabel* title_;
    QWidget* box_;
    QVBoxLayout* rows_;
    QVBoxLayout* footer_;
};

}  // namespace veldrin
