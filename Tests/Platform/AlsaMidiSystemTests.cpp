#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/AlsaMidiSystem.h"

namespace veldrin {
namespace {

TEST(AlsaMidiSystem, WithoutASequencerTheClientFailsNamingTheOperation) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has a sequencer";
    AlsaMidiSystem system;
    const auto error = system.createClient("VeldrinCore", [](MidiNotification) {});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->operation, "snd_seq_open");
    EXPECT_LT(error->code, 0);
    EXPECT_TRUE(system.sources().empty());
    EXPECT_FALSE(system.connectSource(1));
}

}  // namespace
}  // namespace veldrin
