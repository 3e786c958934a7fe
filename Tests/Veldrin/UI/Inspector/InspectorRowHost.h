#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QWidget>
#include <memory>

namespace veldrin::test {

// A window shaped like the inspector (340 points wide) holding one labelled row, so a
// chooser is seen at the size it gets there.
struct InspectorRowHost {
    explicit InspectorRowHost(const QString& label, QWidget* field, int height = 0) {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("Inspector"));
        auto* form = new QFormLayout(window.get());
        form->setContentsMargins(16, 14, 16, 12);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        if (label.isEmpty()) {
            form->addRow(field);
        } else {
            form->addRow(new QLabel(label), field);
        }
        fixedHeight = height;
        fit();
        window->move(40, 40);
    }
    void show() {
        window->show();
        window->activateWindow();
        fit();
    }
    // The window's height for what its rows hold now (wrapped captions included).
    void fit() {
        window->layout()->activate();
        const int wanted = window->layout()->hasHeightForWidth()
                               ? window->layout()->totalHeightForWidth(kWidth)
                               : window->sizeHint().height();
        window->resize(kWidth, fixedHeight > 0 ? fixedHeight : wanted);
    }

    static constexpr int kWidth = 340;
    int fixedHeight = 0;

    std::unique_ptr<QWidget> window;
};

}  // namespace veldrin::test
