// What other programs print for the local targets; the first input byte picks the reader: a
// command's status output, the shortcut tool's listing, a media player's volume and state, or
// a player command's text. Status levels stay in 0…100, listed names are whole non-empty
// lines, a player's volume reaches the ring as a finite number, and a player command read
// back from its own text is the same command.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Support/FakeMediaPlayers.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Targets/Local/LocalText.h"
#include "VeldrinCore/Targets/Local/MediaAppVolumeTarget.h"
#include "VeldrinCore/Targets/Local/PlayerCommandRunner.h"
#include "VeldrinCore/Targets/Local/PlayerCommandText.h"
#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"
#include "VeldrinCore/Targets/Local/ShortcutTarget.h"

using namespace veldrin;

namespace {

void checkStatusOutput(std::string_view text) {
    const auto output = ShortcutTarget::parse(text);
    if (output.level) FUZZ_CHECK(*output.level >= 0 && *output.level <= 100);
    double number = 0;
    if (localtext::readsAsNumber(text, number)) FUZZ_CHECK(std::isfinite(number));
}

void checkListing(std::string_view text) {
    for (const auto& line : ShortcutLibrary::lines(text)) {
        FUZZ_CHECK(!line.empty());
        FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
        FUZZ_CHECK(text::repairedUtf8(line) == line);
    }
}

// Answers every read of the player's volume and state with `text`, a few times over.
void checkPlayerReads(std::string_view text) {
    test::ManualScheduler scheduler;
    test::FakeMediaPlayers players;
    PlayerCommandRunner runner{players};
    players.running.insert("rhythmbox");
    MediaAppVolumeTarget target(MediaAppVolumeTarget::App::music, "rhythmbox", scheduler, scheduler,
                                players, runner);
    target.onExternalChange = [](double level) { FUZZ_CHECK(std::isfinite(level)); };
    target.start();
    for (int round = 0; round < 4; ++round) {
        while (!players.pendingReads.empty()) players.answerRead(std::string(text));
        scheduler.advance(1);
    }
    target.stop();
}

void checkPlayerCommand(std::string_view text) {
    const auto command = PlayerCommandText::parse(text);
    if (!command) return;
    FUZZ_CHECK(PlayerCommandText::isPlayerName(command->player));
    const std::string again = command->action == PlayerCommandText::Action::volume
                                  ? PlayerCommandText::volumeText(command->player, command->volume)
                                  : PlayerCommandText::playPauseText(command->player);
    FUZZ_CHECK(PlayerCommandText::parse(again) == command);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkPickedByFirstByte(data, size,
                           {checkStatusOutput, checkListing, checkPlayerReads, checkPlayerCommand});
    return 0;
}
