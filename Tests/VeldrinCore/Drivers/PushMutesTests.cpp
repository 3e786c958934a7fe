#include <gtest/gtest.h>

#include <string>

#include "VeldrinCore/Drivers/PushMutes.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin::push_mutes_tests {
namespace {

TEST(PushMutes, OnlyMutingPushesCount) {
    struct Case {
        std::string name;
        EncoderMapping mapping;
        bool mutes;
    };
    const auto mapping = [](TargetKind kind) {
        auto m = EncoderMapping::factoryDefault(0);
        m.kind = kind;
        return m;
    };
    auto uaMute = mapping(TargetKind::uaConsole);
    uaMute.uaPush = "Mute";
    auto uaBypass = mapping(TargetKind::uaConsole);
    uaBypass.uaPush = "Inserts/0/Bypass";
    auto uaSolo = mapping(TargetKind::uaConsole);
    uaSolo.uaPush = "Solo";
    auto uaMuteLike = mapping(TargetKind::uaConsole);
    uaMuteLike.uaPush = "PostMute";  // only the exact control name "Mute" mutes
    auto dawMute = mapping(TargetKind::daw);
    dawMute.dawPush = DAWPush::mute;
    auto dawSolo = mapping(TargetKind::daw);
    dawSolo.dawPush = DAWPush::solo;
    auto liveMute = mapping(TargetKind::live);
    liveMute.livePush = LivePush::mute;
    auto liveDefault = mapping(TargetKind::live);
    auto obsMute = mapping(TargetKind::obs);  // OBS's push is mute by default, yet not counted

    const Case cases[] = {
        {"system volume", mapping(TargetKind::systemVolume), true},
        {"UA mute", uaMute, true},
        {"UA bypass", uaBypass, true},
        {"UA solo", uaSolo, false},
        {"UA other mute", uaMuteLike, false},
        {"DAW mute", dawMute, true},
        {"DAW solo", dawSolo, false},
        {"Live mute", liveMute, true},
        {"Live default", liveDefault, false},
        {"OBS", obsMute, false},
        {"unassigned", mapping(TargetKind::none), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pushMutes(c.mapping), c.mutes) << c.name;
    }
}

}  // namespace
}  // namespace veldrin::push_mutes_tests
