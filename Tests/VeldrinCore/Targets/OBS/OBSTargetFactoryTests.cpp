#include "VeldrinCore/Targets/OBS/OBSTargetFactory.h"

#include <gtest/gtest.h>

#include "OBSClientFixture.h"
#include "Support/FakeAutoMapSources.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/OBS/OBSAutoMapSources.h"
#include "VeldrinCore/Targets/OBS/OBSTarget.h"

namespace veldrin::test::obs_target_factory_tests {
namespace {

using OBSWiring = OBSClientFixture;

TEST_F(OBSWiring, FactoryBuildsOBSTargetsAndHandsOtherKindsOn) {
    RecordingTargetFactory others;
    OBSTargetFactory factory(client, scheduler, others);
    EncoderMapping mapping;
    mapping.kind = TargetKind::obs;
    mapping.obsPush = OBSPush::stream;
    auto target = factory.makeTarget(mapping, AppConfig{});
    ASSERT_TRUE(std::dynamic_pointer_cast<OBSTarget>(target));
    EXPECT_TRUE(std::dynamic_pointer_cast<ValueTextReportingTarget>(target));
    EXPECT_TRUE(others.built.empty());
    target->start();
    EXPECT_EQ(client.users(), 1);
    target->stop();

    mapping.kind = TargetKind::hueLight;
    factory.makeTarget(mapping, AppConfig{});
    ASSERT_EQ(others.built.size(), 1u);
    EXPECT_EQ(others.built[0].kind, TargetKind::hueLight);
}

TEST_F(OBSWiring, AutoMapOffersOBSsScenesWhileConnectedAndPassesTheRestOn) {
    FakeAutoMapSources others;
    others.scenes = {"not OBS's"};
    others.channels = {UAChannel{}};
    OBSAutoMapSources sources(client, &others);
    EXPECT_TRUE(sources.obsSceneNames().empty());
    EXPECT_EQ(sources.uaChannels().size(), 1u);
    connect();
    EXPECT_EQ(sources.obsSceneNames(), (std::vector<std::string>{"Intro", "Live"}));
    server.socket().drop();
    EXPECT_TRUE(sources.obsSceneNames().empty());
    EXPECT_TRUE(OBSAutoMapSources(client).hueResources().empty());
}

}  // namespace
}  // namespace veldrin::test::obs_target_factory_tests
