// A short-lived app for the tests of what survives the end of the process: it opens the user
// defaults of $XDG_CONFIG_HOME, renames one control of the Twister through a real engine,
// prints "edited" and then waits to be killed. Arguments: the new name, and "held" to keep
// the defaults' writer from finishing anything, as when the process ends at once.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Platform/KeyFileStore.h"
#include "Support/InMemorySecretStore.h"
#include "Support/ManualScheduler.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "VeldrinCore/Engine/ControlEngine.h"

int main(int argc, char** argv) {
    using namespace veldrin;
    if (argc < 2) return 2;
    const std::string name = argv[1];
    const bool held = argc > 2 && std::string(argv[2]) == "held";

    auto defaults = KeyFileStore::openDefaults();
    test::ManualScheduler scheduler;
    test::InMemorySecretStore secrets;
    test::RecordingTargetFactory targets;
    ControlEngine engine(std::make_unique<test::RecordingDriver>(ControllerLayout::twister()), true,
                         EngineServices{scheduler, scheduler, *defaults, secrets, targets,
                                        [] { return std::optional<std::string>(); }});
    if (held) defaults->holdWrites();
    engine.modifyConfig([&name](AppConfig& config) {
        EncoderMapping mapping = config.mapping(7);
        mapping.name = name;
        config.setMapping(mapping);
    });
    std::fputs("edited\n", stdout);
    std::fflush(stdout);
    // Time never moves on here: only what the edit wrote at once can be found later.
    while (true) ::pause();
}
