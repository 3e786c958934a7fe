#include <gtest/gtest.h>

#include <memory>

#include "Support/FakeKeySender.h"
#include "Support/FakeMediaPlayers.h"
#include "Support/FakeOutputVolume.h"
#include "Support/FakeShortcutRunner.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Engine/UnavailableTargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Local/KeyboardTarget.h"
#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"
#include "VeldrinCore/Targets/Local/MediaAppVolumeTarget.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"
#include "VeldrinCore/Targets/Local/SystemVolumeTarget.h"

namespace veldrin::local_target_factory_tests {
namespace {

TEST(LocalTargetFactoryTests, ShortcutsCommandsAndKeysAreBuiltHereAndOtherKindsElsewhere) {
    test::ManualScheduler scheduler;
    test::FakeShortcutRunner shortcuts;
    test::FakeKeySender keys;
    UnavailableTargetFactory others;
    LocalTargetFactory factory(scheduler, scheduler, shortcuts, keys, others);
    const AppConfig config;

    EncoderMapping mapping;
    mapping.parameter = "make deploy";
    mapping.kind = TargetKind::command;
    auto command = factory.makeTarget(mapping, config);
    ASSERT_TRUE(std::dynamic_pointer_cast<ShortcutTarget>(command));
    command->start();
    command->pushChanged(true);
    ASSERT_EQ(shortcuts.runs.size(), 1u);
    EXPECT_TRUE(shortcuts.runs[0].isCommand);

    mapping.kind = TargetKind::shortcut;
    auto shortcut = factory.makeTarget(mapping, config);
    shortcut->start();
    shortcut->pushChanged(true);
    ASSERT_EQ(shortcuts.runs.size(), 2u);
    EXPECT_FALSE(shortcuts.runs[1].isCommand);

    mapping.kind = TargetKind::keyboard;
    EXPECT_TRUE(std::dynamic_pointer_cast<KeyboardTarget>(factory.makeTarget(mapping, config)));

    mapping.kind = TargetKind::systemVolume;
    auto other = factory.makeTarget(mapping, config);
    EXPECT_FALSE(std::dynamic_pointer_cast<ShortcutTarget>(other));
    EXPECT_FALSE(std::dynamic_pointer_cast<KeyboardTarget>(other));
}

TEST(LocalTargetFactoryTests, VolumeAndPlayerKindsAreBuiltHereOnceTheSoundServerIsGiven) {
    test::ManualScheduler scheduler;
    test::FakeShortcutRunner shortcuts;
    test::FakeKeySender keys;
    test::FakeOutputVolume volume;
    test::FakeMediaPlayers players;
    PlayerCommandRunner runner(players);
    UnavailableTargetFactory others;
    LocalTargetFactory factory(scheduler, scheduler, shortcuts, keys, others);
    const AppConfig config;
    EncoderMapping mapping;
    auto make = [&](TargetKind kind) {
        mapping.kind = kind;
        return factory.makeTarget(mapping, config);
    };
    EXPECT_FALSE(std::dynamic_pointer_cast<SystemVolumeTarget>(make(TargetKind::systemVolume)));
    EXPECT_FALSE(std::dynamic_pointer_cast<MediaAppVolumeTarget>(make(TargetKind::spotifyVolume)));

    factory.setAudio({&volume, &players, &runner, "spotify", ""});
    EXPECT_TRUE(std::dynamic_pointer_cast<SystemVolumeTarget>(make(TargetKind::systemVolume)));
    auto spotify = make(TargetKind::spotifyVolume);
    ASSERT_TRUE(std::dynamic_pointer_cast<MediaAppVolumeTarget>(spotify));
    spotify->start();
    EXPECT_EQ(players.reads, std::vector<std::string>{}) << "spotify isn't running";
    players.running.insert("spotify");
    players.setRunning("spotify", true);
    EXPECT_EQ(players.reads, std::vector<std::string>{"spotify"});
    spotify->stop();
    EXPECT_FALSE(
        std::dynamic_pointer_cast<MediaAppVolumeTarget>(make(TargetKind::appleMusicVolume)))
        << "no Music player configured";
    factory.setAudio({&volume, &players, &runner, "spotify", "rhythmbox"});
    EXPECT_TRUE(
        std::dynamic_pointer_cast<MediaAppVolumeTarget>(make(TargetKind::appleMusicVolume)));
}

}  // namespace
}  // namespace veldrin::local_target_factory_tests
