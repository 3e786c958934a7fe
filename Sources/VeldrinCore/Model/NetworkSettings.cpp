#include "VeldrinCore/Model/NetworkSettings.h"

#include <tuple>

#include "VeldrinCore/Foundation/TextEquality.h"

namespace veldrin {
namespace {

auto allFields(const NetworkSettings& s) {
    return std::tie(s.hueBridgeHost, s.hueAppKey, s.hueBridgeID, s.hueBridgeName,
                    s.hueCertFingerprint, s.obsHost, s.obsPort, s.obsPassword, s.radioRA2Host,
                    s.radioRA2User, s.radioRA2Password);
}

}  // namespace

NetworkSettings NetworkSettings::withoutSecrets() const {
    NetworkSettings result = *this;
    for (const auto& secret : secretFields) (result.*secret.field).clear();
    return result;
}

bool operator==(const NetworkSettings& a, const NetworkSettings& b) {
    return text::fieldsEqual(allFields(a), allFields(b));
}

}  // namespace veldrin
