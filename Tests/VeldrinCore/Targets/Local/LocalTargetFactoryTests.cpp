#include <gtest/gtest.h>

#include <memory>

#include "Support/FakeKeySender.h"
#include "Support/FakeShortcutRunner.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Engine/UnavailableTargetFactory.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Local/KeyboardTarget.h"
#include "VeldrinCore/Targets/Local/LocalTargetFactory.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"

namespace veldrin {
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

}  // namespace
}  // namespace veldrin
