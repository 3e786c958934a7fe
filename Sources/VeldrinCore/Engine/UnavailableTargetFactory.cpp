#include "VeldrinCore/Engine/UnavailableTargetFactory.h"

#include <string>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/TargetKind.h"

namespace veldrin {

namespace {

class UnavailableTarget : public ControlTarget {
  public:
    explicit UnavailableTarget(std::string message) : message_(std::move(message)) {}

    void start() override {
        if (onStatusChange) onStatusChange(TargetStatus::error(message_));
    }
    void stop() override {}
    void encoderChanged(double) override {}
    void pushChanged(bool) override {}

  private:
    std::string message_;
};

}  // namespace

std::shared_ptr<ControlTarget> UnavailableTargetFactory::makeTarget(const EncoderMapping& mapping,
                                                                    const AppConfig&) {
    return std::make_shared<UnavailableTarget>(std::string(label(mapping.kind)) +
                                               " isn't available in this version of Veldrin.");
}

}  // namespace veldrin
