#include "Platform/SystemRandomSource.h"

namespace veldrin {

Uuid SystemRandomSource::uuid() {
    return Uuid::random(device_);
}

}  // namespace veldrin
