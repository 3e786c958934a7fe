#include "Veldrin/BuiltInModels.h"

namespace veldrin {

ControllerModels builtInModels() {
    ControllerModels models;
    // The Twister driver's factory goes here, first: it makes the main controller.
    // Then, in order: Komplete Kontrol, SL MkIII, the companion plug-in, the web controller,
    // and one model per loaded device description.
    return models;
}

}  // namespace veldrin
