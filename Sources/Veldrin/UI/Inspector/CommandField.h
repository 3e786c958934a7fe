#pragma once

#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;

namespace veldrin {

// The inspector's row for a shell command: its title at the leading side and a frameless,
// monospaced field aligned to the trailing edge that starts one line high and grows with its
// text up to three lines, then scrolls. The text is written as typed: no trimming, no checks.
class CommandField : public QWidget {
  public:
    static constexpr int kMaximumLines = 3;

    CommandField(const std::string& title, const std::string& prompt, QWidget* parent = nullptr);

    // Shows the stored command (unchanged text is left alone, so the cursor stays put).
    void setCommand(const std::string& command);
    std::string command() const;
    QPlainTextEdit* field() const { return field_; }

    // Called with the whole text after each change the user makes.
    std::function<void(const std::string&)> onEdit;

  protected:
    bool event(QEvent* event) override;

  private:
    void fitHeight();

    QLabel* title_;
    QPlainTextEdit* field_;
};

}  // namespace veldrin
