#include <gtest/gtest.h>

#include "VeldrinCore/Engine/UnavailableTargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"

namespace veldrin::unavailable_target_factory_tests {
namespace {

TEST(UnavailableTargetFactory, TargetsReportThatTheirIntegrationIsMissingAndIgnoreInput) {
    UnavailableTargetFactory factory;
    AppConfig config;
    EncoderMapping mapping = config.mapping(4);
    mapping.kind = TargetKind::hueLight;
    auto target = factory.makeTarget(mapping, config);
    ASSERT_NE(target, nullptr);

    std::optional<TargetStatus> status;
    target->onStatusChange = [&](std::optional<TargetStatus> s) { status = std::move(s); };
    target->onExternalChange = [](double) { FAIL() << "an unavailable target reports no level"; };
    target->start();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->isError);
    EXPECT_EQ(status->text, "Philips Hue Light isn't available in this version of Veldrin.");
    target->encoderChanged(0.5);
    target->pushChanged(true);
    target->stop();
}

}  // namespace
}  // namespace veldrin::unavailable_target_factory_tests
