#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class DeviceManager;

// Hosts content made for the device manager's current engine, and makes it anew whenever
// the current engine changes, so nothing of the old engine's view state stays behind.
class CurrentDevice : public QWidget {
  public:
    using Content = std::function<QWidget*(ControlEngine& engine)>;

    CurrentDevice(DeviceManager& devices, Content content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

  private:
    void rebuild();

    DeviceManager& devices_;
    Content makeContent_;
    QPointer<QWidget> content_;
    Connection following_;
};

}  // namespace veldrin
