#include "VeldrinCore/Model/NetworkSettings.h"

#include "VeldrinCore/Foundation/Json.h"

namespace veldrin {

Json JsonCoding<NetworkSettings>::encode(const NetworkSettings& settings) {
    // The stored form keeps every key, but secrets never reach it in clear.
    const NetworkSettings s = settings.withoutSecrets();
    return JsonObjectWriter()
        .set("hueBridgeHost", s.hueBridgeHost)
        .set("hueAppKey", s.hueAppKey)
        .set("hueBridgeID", s.hueBridgeID)
        .set("hueBridgeName", s.hueBridgeName)
        .set("hueCertFingerprint", s.hueCertFingerprint)
        .set("obsHost", s.obsHost)
        .set("obsPort", s.obsPort)
        .set("obsPassword", s.obsPassword)
        .set("radioRA2Host", s.radioRA2Host)
        .set("radioRA2User", s.radioRA2User)
        .set("radioRA2Password", s.radioRA2Password)
        .take();
}

NetworkSettings JsonCoding<NetworkSettings>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader r(json, path);
    const NetworkSettings d;
    NetworkSettings s;
    s.hueBridgeHost = r.lenient("hueBridgeHost", d.hueBridgeHost);
    s.hueAppKey = r.lenient("hueAppKey", d.hueAppKey);
    s.hueBridgeID = r.lenient("hueBridgeID", d.hueBridgeID);
    s.hueBridgeName = r.lenient("hueBridgeName", d.hueBridgeName);
    s.hueCertFingerprint = r.lenient("hueCertFingerprint", d.hueCertFingerprint);
    s.obsHost = r.lenient("obsHost", d.obsHost);
    s.obsPort = r.lenient("obsPort", d.obsPort);
    s.obsPassword = r.lenient("obsPassword", d.obsPassword);
    s.radioRA2Host = r.lenient("radioRA2Host", d.radioRA2Host);
    s.radioRA2User = r.lenient("radioRA2User", d.radioRA2User);
    s.radioRA2Password = r.lenient("radioRA2Password", d.radioRA2Password);
    return s;
}

}  // namespace veldrin
