#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "Veldrin/UI/Inspector/KeyedRows.h"
#include "Veldrin/UI/Models/Inspector/AppControlRows.h"

namespace veldrin {

class ControlEngine;
class KnobInspector;
struct InspectorRowsSetup;

// The rows of a control that drives the app's own functions, straight in the inspector's form.
class AppControlRowsView : public QWidget {
  public:
    AppControlRowsView(ControlEngine& engine, std::shared_ptr<const InspectorRowsSetup> setup,
                       QWidget* parent = nullptr);

    void display(const KnobInspector& inspector);
    QWidget* row(AppControlRows::Row::Control control) const;

  private:
    KeyedRows::Made make(std::size_t place);

    ControlEngine& engine_;
    std::shared_ptr<const InspectorRowsSetup> setup_;
    std::int64_t id_ = 0;
    std::vector<AppControlRows::Row> rows_;
    KeyedRows shown_;
};

}  // namespace veldrin
