#include "Veldrin/UI/Inspector/KeyedRows.h"

#include <QVBoxLayout>

namespace veldrin {

void KeyedRows::show(const std::vector<std::string>& keys,
                     const std::function<Made(std::size_t place)>& make) {
    std::map<std::string, Made> next;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto found = made_.find(keys[i]);
        if (found != made_.end()) {
            next[keys[i]] = std::move(found->second);
            made_.erase(found);
        } else {
            next[keys[i]] = make(i);
        }
    }
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;
    // A row can go while its own button's click is still being handled: deleted later.
    for (auto& [key, gone] : made_) {
        if (!gone.widget) continue;
        gone.widget->hide();
        gone.widget->deleteLater();
    }
    made_ = std::move(next);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Made& row = made_[keys[i]];
        if (!row.widget) continue;
        layout_->addWidget(row.widget);
        row.widget->show();
        if (row.update) row.update(i);
    }
}

QWidget* KeyedRows::widget(const std::string& key) const {
    auto found = made_.find(key);
    return found == made_.end() ? nullptr : found->second.widget;
}

}  // namespace veldrin
