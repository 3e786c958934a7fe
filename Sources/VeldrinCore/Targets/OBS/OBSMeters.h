#pragma once

#include <functional>
#include <string>

#include "VeldrinCore/Foundation/Uuid.h"

namespace veldrin {

// The audio levels of OBS inputs, as the OBS client measures them.
class OBSMeters {
  public:
    // The input's two channel levels, 0…1, on the main thread.
    using Handler = std::function<void(double left, double right)>;

    virtual ~OBSMeters() = default;

    virtual Uuid subscribeMeter(const std::string& input, Handler handler) = 0;
    virtual void unsubscribeMeter(const Uuid& id) = 0;
};

}  // namespace veldrin
