#include "Veldrin/BuiltInModels.h"

namespace veldrin {

ControllerModels builtInModels(const TwisterDriverServices& twister) {
    ControllerModels models;
    models.push_back({"Midi Fighter Twister", [twister]() -> std::unique_ptr<ControllerDriver> {
                          return std::make_unique<TwisterDriver>(1, twister);
                      }});
    return models;
}

}  // namespace veldrin
