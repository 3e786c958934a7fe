#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Support/FakeLPD8.h"
#include "Support/FakeTwister.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"

namespace veldrin::test::lpd8_hardware_tests {
namespace {

using Bytes = LPD8Bytes;

class LPD8HardwareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int n = 1; n <= 4; ++n) lpd8.programs[n] = programData(n, n - 1);
    }
    // Runs virtual time until the run ends.
    void finish() {
        for (int i = 0; i < 100 && *hardware.isBusy; ++i) scheduler.advance(0.1);
        ASSERT_FALSE(*hardware.isBusy);
    }

    ManualScheduler scheduler;
    LPD8Hardware hardware{scheduler};
    FakeLPD8 lpd8{hardware, scheduler};
};

TEST(LPD8Program, ChannelAndTogglePadsComeFromTheirBytes) {
    LPD8Hardware::Program program{1, programData(1, 9)};
    EXPECT_EQ(program.channel(), 10);
    EXPECT_EQ(program.togglePads(), std::vector<int>{});
    program.bytes[9] = 1;
    program.bytes[33] = 7;
    EXPECT_EQ(program.togglePads(), (std::vector<int>{2, 8}));
}

TEST(LPD8Requests, ReadAndWriteBytesAreTheLPD8s) {
    EXPECT_EQ(FakeTwister::hex(LPD8Hardware::readRequest(3)), "47 7F 75 63 00 01 03");
    const Bytes data = programData(2, 0);
    const Bytes write = LPD8Hardware::writeRequest(data);
    ASSERT_EQ(write.size(), 64u);
    EXPECT_EQ(FakeTwister::hex(Bytes(write.begin(), write.begin() + 8)), "47 7F 75 61 00 3A 02 00");
}

TEST_F(LPD8HardwareTest, OnlyWellFormedDumpsAreKeptAlsoUnasked) {
    Bytes shortDump = lpd8Dump(programData(1, 0));
    shortDump.pop_back();
    Bytes wrongCommand = lpd8Dump(programData(2, 0));
    wrongCommand[3] = 0x62;
    Bytes wrongLength = lpd8Dump(programData(3, 0));
    wrongLength[5] = 0x39;
    Bytes otherFifth = lpd8Dump(programData(4, 5));
    otherFifth[4] = 0x11;
    for (const auto& payload : {shortDump, wrongCommand, wrongLength, otherFifth}) {
        hardware.received(payload);
    }
    ASSERT_EQ(hardware.programs->size(), 1u);
    EXPECT_EQ(hardware.programs->at(4).channel(), 6);
    EXPECT_EQ(hardware.programs->at(4).bytes, programData(4, 5));
}

TEST_F(LPD8HardwareTest, ReadAllAsksForEveryProgramAndClearsTheStatus) {
    hardware.status = std::optional<std::string>("old");
    ASSERT_TRUE(hardware.readAll());
    EXPECT_TRUE(*hardware.isBusy);
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(hardware.programs->size(), 4u);
    EXPECT_EQ(*hardware.status, std::nullopt);
}

TEST_F(LPD8HardwareTest, ReadAllGoesOnPastAMissingAnswerAndReportsIt) {
    lpd8.silent = {2};
    bool done = false;
    hardware.readAll([&] { done = true; });
    scheduler.advance(1.4);
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2"}));
    finish();
    EXPECT_TRUE(done);
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kNoAnswer));
}

TEST_F(LPD8HardwareTest, WithoutASenderEveryReadTimesOut) {
    hardware.send = nullptr;
    hardware.readAll();
    scheduler.advance(4 * 1.5 - 0.01);
    EXPECT_TRUE(*hardware.isBusy);
    scheduler.advance(0.02);
    EXPECT_FALSE(*hardware.isBusy);
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kNoAnswer));
}

TEST_F(LPD8HardwareTest, MomentaryProgramsAreLeftAlone) {
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "read 3", "read 4"}));
    EXPECT_EQ(*hardware.status, std::string("Every pad was already momentary."));
}

TEST_F(LPD8HardwareTest, ToggleProgramsAreRewrittenCheckedAndCounted) {
    lpd8.programs[2] = programData(2, 1, {1, 8});
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests, (std::vector<std::string>{"read 1", "read 2", "write 2", "read 2",
                                                       "read 3", "read 4"}));
    // Only the toggle bytes changed.
    EXPECT_EQ(lpd8.programs[2], programData(2, 1));
    EXPECT_EQ(hardware.programs->at(2).togglePads(), std::vector<int>{});
    EXPECT_EQ(*hardware.status,
              std::string("Done: every pad is momentary now (1 program changed)."));

    lpd8.programs[1] = programData(1, 0, {3});
    lpd8.programs[4] = programData(4, 3, {4});
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(*hardware.status,
              std::string("Done: every pad is momentary now (2 programs changed)."));
}

TEST_F(LPD8HardwareTest, AWriteTheLPD8IgnoresStopsTheRun) {
    lpd8.programs[3] = programData(3, 2, {5});
    lpd8.takesWrites = false;
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests.back(), "read 3");
    EXPECT_EQ(*hardware.status,
              std::string("Program 3 didn't change: the LPD8 may not take settings over MIDI"));
}

TEST_F(LPD8HardwareTest, NoAnswerStopsTheRewriteAtOnce) {
    lpd8.silent = {1};
    hardware.makeAllPadsMomentary();
    finish();
    EXPECT_EQ(lpd8.requests, std::vector<std::string>{"read 1"});
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kNoAnswer));
}

TEST_F(LPD8HardwareTest, ASecondRunIsRefusedWhileOneGoes) {
    lpd8.programs[1] = programData(1, 0, {2});
    ASSERT_TRUE(hardware.makeAllPadsMomentary());
    EXPECT_FALSE(hardware.readAll());
    EXPECT_FALSE(hardware.makeAllPadsMomentary());
    EXPECT_EQ(*hardware.status, std::string(LPD8Hardware::kBusy));
    EXPECT_TRUE(*hardware.isBusy);
    finish();
    EXPECT_EQ(*hardware.status,
              std::string("Done: every pad is momentary now (1 program changed)."));
    EXPECT_TRUE(hardware.readAll());
    finish();
}

TEST_F(LPD8HardwareTest, DestroyingTheObjectSilencesItsPendingJobs) {
    auto owned = std::make_unique<LPD8Hardware>(scheduler);
    owned->readAll();
    owned.reset();
    scheduler.advance(10);
}

}  // namespace
}  // namespace veldrin::test::lpd8_hardware_tests
