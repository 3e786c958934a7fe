#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace veldrin {

// The rows of an inspector part, redrawn from its model: a row whose key stays keeps its
// widget (so a field being typed in keeps its focus and cursor), a new key makes its widget,
// and the widgets of keys gone are removed; the layout then holds them in the model's order.
class KeyedRows {
  public:
    struct Made {
        QWidget* widget = nullptr;
        // Shows the row at this place of the model's rows.
        std::function<void(std::size_t place)> update;
    };

    explicit KeyedRows(QVBoxLayout* layout) : layout_(layout) {}

    // `keys` must be unique; `make` is asked for the widget of a key not shown yet.
    void show(const std::vector<std::string>& keys,
              const std::function<Made(std::size_t place)>& make);
    QWidget* widget(const std::string& key) const;

  private:
    QVBoxLayout* layout_;
    std::map<std::string, Made> made_;
};

}  // namespace veldrin
