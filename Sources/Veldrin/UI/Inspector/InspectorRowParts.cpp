#include "Veldrin/UI/Inspector/InspectorRowParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"

namespace veldrin::InspectorRowParts {

QWidget* labelledRow(const std::string& label, QWidget* content, QLabel** labelOut) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* name = new QLabel(InspectorStyle::qs(label));
    name->setObjectName("rowLabel");
    layout->addWidget(name);
    layout->addStretch(1);
    if (content) layout->addWidget(content);
    if (labelOut) *labelOut = name;
    return row;
}

QLabel* caption(const std::string& text) {
    auto* label = new QLabel(InspectorStyle::qs(text));
    label->setObjectName("caption");
    label->setWordWrap(true);
    label->setFont(InspectorStyle::caption(label));
    InspectorStyle::setTextColor(label, TextColors::secondary);
    return label;
}

QString menuText(const std::string& text) {
    return InspectorStyle::qs(menuLiteral(text));
}

void showChoices(QComboBox* box, const std::vector<std::string>& titles, int current) {
    const QSignalBlocker blocker(box);
    bool same = box->count() == static_cast<int>(titles.size());
    for (int i = 0; same && i < box->count(); ++i) {
        same = box->itemText(i) == InspectorStyle::qs(titles[static_cast<std::size_t>(i)]);
    }
    if (!same) {
        box->clear();
        for (const std::string& title : titles) box->addItem(InspectorStyle::qs(title));
    }
    box->setCurrentIndex(current);
}

}  // namespace veldrin::InspectorRowParts
