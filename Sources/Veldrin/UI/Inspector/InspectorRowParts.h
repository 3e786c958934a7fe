#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QWidget;

namespace veldrin {

// Small pieces the inspector's rows are drawn with.
namespace InspectorRowParts {

// A row with `label` at the leading side and `content` at the trailing side.
QWidget* labelledRow(const std::string& label, QWidget* content, QLabel** labelOut = nullptr);
// A caption note in the secondary colour, wrapping.
QLabel* caption(const std::string& text);
// Shows `titles` in a pop-up, `current` chosen (none: no entry chosen), without signals; the
// items are rebuilt only when the titles changed. Menu texts double "&".
void showChoices(QComboBox* box, const std::vector<std::string>& titles, int current);
// A menu text: "&" doubled, so it is not read as a mnemonic.
QString menuText(const std::string& text);

}  // namespace InspectorRowParts

}  // namespace veldrin
