#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/AlsaMidiSystem.h"
#include "Support/CapturingLogSink.h"

namespace veldrin {
namespace {

TEST(AlsaMidiSystem, WithoutASequencerTheClientFailsNamingTheOperation) {
    if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has a sequencer";
    test::CapturingLogSink log;
    AlsaMidiSystem system;
    const auto error = system.createClient("VeldrinCore", [](MidiNotification) {});
    ASSERT_TRUE(error);
    EXPECT_EQ(error->operation, "snd_seq_open");
    EXPECT_LT(error->code, 0);
    // In words for the panel; the operation and its number stay in the log.
    EXPECT_EQ(error->meaning,
              "This computer has no ALSA sequencer, so MIDI controllers can't be used.");
    EXPECT_TRUE(system.sources().empty());
    EXPECT_FALSE(system.connectSource(1));
    // ALSA's own complaint reaches the log rather than stderr.
    const auto alsaLines = log.messages("alsa");
    ASSERT_FALSE(alsaLines.empty());
    EXPECT_NE(alsaLines.front().find("/dev/snd/seq"), std::string::npos) << alsaLines.front();
}

}  // namespace
}  // namespace veldrin
