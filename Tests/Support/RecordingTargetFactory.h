#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Support/RecordingTarget.h"
#include "VeldrinCore/Engine/TargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin::test {

// Builds a RecordingTarget (or what `make` returns) for every mapping the engine asks for, and
// keeps each one by the layer id it was built for.
class RecordingTargetFactory : public TargetFactory {
  public:
    std::shared_ptr<ControlTarget> makeTarget(const EncoderMapping& mapping,
                                              const AppConfig&) override {
        auto target = make ? make(mapping) : std::make_shared<RecordingTarget>();
        built.push_back({static_cast<int>(mapping.id), mapping.kind, target});
        return target;
    }

    // The last target built for layer `id`, or null.
    template <typename T = RecordingTarget>
    std::shared_ptr<T> last(int id) const {
        for (auto it = built.rbegin(); it != built.rend(); ++it) {
            if (it->id == id) return std::dynamic_pointer_cast<T>(it->target);
        }
        return nullptr;
    }

    struct Built {
        int id;
        TargetKind kind;
        std::shared_ptr<ControlTarget> target;
    };
    std::vector<Built> built;
    std::function<std::shared_ptr<ControlTarget>(const EncoderMapping&)> make;
};

}  // namespace veldrin::test
