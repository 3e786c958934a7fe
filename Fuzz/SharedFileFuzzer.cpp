// A file the user opens as a shared controller or setup file (or a bare device description):
// reading never crashes; what reads back as a file is written and read again unchanged; the
// import's resolution on a Midi Fighter Twister keeps only controls it has, with every scene and
// setup of the other side taken out; and the privacy pass with every option leaves no shell
// command and gives a file that reads back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "FuzzCheck.h"
#include "VeldrinCore/Drivers/ControllerLayout.h"
#include "VeldrinCore/Sharing/SharedFile.h"
#include "VeldrinCore/Sharing/SharedSetupResolver.h"

using namespace veldrin;

namespace {

bool isFromOtherSide(const GestureAction& action) {
    return std::holds_alternative<GestureAction::RecallScene>(action.value) ||
           std::holds_alternative<GestureAction::SwitchSetup>(action.value);
}

bool runsCommand(const GestureAction& action) {
    return std::holds_alternative<GestureAction::RunCommand>(action.value);
}

template <typename Check>
bool anyGesture(const EncoderMapping& mapping, Check check) {
    if (check(mapping.pressAction) || check(mapping.longPress) || check(mapping.doublePress)) {
        return true;
    }
    for (const auto& item : mapping.wheelItems) {
        if (check(item)) return true;
    }
    return false;
}

SharedFile readBack(const std::string& document) {
    auto read = SharedFile::decode(document, 0);
    FUZZ_CHECK(std::holds_alternative<SharedFile>(read));
    return std::get<SharedFile>(std::move(read));
}

void checkResolution(const SharedFile& file) {
    const ControllerLayout layout = ControllerLayout::twister();
    UAChannel channel;
    channel.path = "/devices/0/inputs/0";
    channel.name = "Vocal";
    const SharedSetupResolver resolver(layout, {channel}, {"Intro", "Main"});
    const auto result =
        resolver.resolve(file, [](const SharedControl::Names&) { return std::string("1"); });
    for (const auto& control : result.controls) {
        FUZZ_CHECK(control.bank >= 0 && control.bank < layout.bankCount);
        FUZZ_CHECK(control.control >= 0 && control.control < layout.controlsPerBank);
        FUZZ_CHECK(!anyGesture(control.mapping, isFromOtherSide));
        if (control.mapping.kind == TargetKind::app) {
            FUZZ_CHECK(!control.mapping.appSetup && !control.mapping.appScene);
        }
    }
    for (const auto* list :
         {&result.review.unmatched, &result.review.runs, &result.review.dropped}) {
        for (const auto& entry : *list) FUZZ_CHECK(entry.find(" \u00B7 ") != std::string::npos);
    }
}

void checkPrivacyPass(const SharedFile& file) {
    SharedExportOptions options;
    options.leaveOutCommands = true;
    const SharedFile shared = file.applying(options, {"Intro", "Main"});
    if (shared.controls) {
        for (const auto& control : *shared.controls) {
            FUZZ_CHECK(!anyGesture(control.mapping, runsCommand));
            for (const auto& item : control.mapping.wheelItems) FUZZ_CHECK(!item.isNone());
            if (control.mapping.kind == TargetKind::command) {
                FUZZ_CHECK(control.mapping.parameter.empty());
                FUZZ_CHECK(control.mapping.turnShortcut.empty());
                FUZZ_CHECK(control.mapping.statusShortcut.empty());
            }
        }
    }
    FUZZ_CHECK(readBack(shared.encoded()) == shared);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = SharedFile::decode(bytes, 0);
    if (const auto* error = std::get_if<SharedFile::ReadError>(&read)) {
        FUZZ_CHECK(!error->description.empty());
        return 0;
    }
    const SharedFile file = std::get<SharedFile>(read);
    FUZZ_CHECK(file.format == SharedFile::kFormat);
    FUZZ_CHECK(readBack(file.encoded()) == file);
    FUZZ_CHECK(file.suggestedFileName().find('/') == std::string::npos);
    checkResolution(file);
    checkPrivacyPass(file);
    return 0;
}
