#include "Veldrin/UI/Dashboard/CurrentDevice.h"

#include <QVBoxLayout>

#include "VeldrinCore/Devices/DeviceManager.h"

namespace veldrin {

CurrentDevice::CurrentDevice(DeviceManager& devices, Content content, QWidget* parent)
    : QWidget(parent), devices_(devices), makeContent_(std::move(content)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    following_ = devices_.publishedCurrent().changed.connect([this](ControlEngine*) { rebuild(); });
    rebuild();
}

void CurrentDevice::rebuild() {
    delete content_.data();
    content_ = makeContent_(devices_.current());
    if (content_) layout()->addWidget(content_);
}

}  // namespace veldrin
