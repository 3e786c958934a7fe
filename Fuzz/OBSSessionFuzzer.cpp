// An OBS WebSocket server's side of a session with a client and one OBS target. The first
// input byte picks what the target turns and presses; the first line is a JSON object of the
// server's answers by request type (null: refused); every further line is a text frame the
// server sends, events and stray replies alike. Nothing crashes, and what the target shows on
// its ring stays in 0…1.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "Support/FakeFileSystem.h"
#include "Support/FakeOBSServer.h"
#include "Support/FakeWebSocketClient.h"
#include "Support/FakeWorkspace.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"
#include "VeldrinCore/Targets/OBS/OBSTarget.h"

using namespace veldrin;

namespace {

constexpr const char* kConfigFolder = "/home/user/.config/obs-studio";

EncoderMapping mapping(std::uint8_t choice) {
    EncoderMapping mapping;
    mapping.kind = TargetKind::obs;
    mapping.obsTurn = static_cast<OBSTurn>(choice % 3);
    mapping.obsPush = static_cast<OBSPush>((choice / 3) % 11);
    mapping.obsInput = "Mic";
    mapping.obsScene = "Live";
    mapping.obsItem = "Cam";
    return mapping;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const Json answers = parseJson(text.substr(0, lineEnd));

    test::ManualScheduler scheduler;
    test::FakeWebSocketClient sockets;
    test::FakeFileSystem files;
    test::FakeWorkspace workspace;
    OBSClient client{OBSClient::Services{sockets, scheduler, files, &workspace, {kConfigFolder}}};
    test::FakeOBSServer server{sockets};
    if (answers.is_object()) {
        for (const auto& item : answers.items()) {
            server.handlers[item.key()] = [answer =
                                               item.value()](const Json&) -> std::optional<Json> {
                if (answer.is_null()) return std::nullopt;
                return answer;
            };
        }
    }

    auto target = std::make_shared<OBSTarget>(mapping(data[0]), client, scheduler);
    target->onExternalChange = [](double position) { FUZZ_CHECK(position >= 0 && position <= 1); };
    auto meter = client.subscribeMeter("Mic", [](double, double) {});
    target->start();
    server.accept();
    server.pump();

    std::size_t start = lineEnd + 1;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Only while the connection the server accepted is the client's: it never reconnects
        // on its own here, as the server never closes.
        const bool isOpen = sockets.last == &server.socket() && sockets.last->isOpen();
        if (isOpen) server.sendText(std::string(text.substr(start, end - start)));
        start = end + 1;
        if (isOpen) server.pump();
        scheduler.advance(0.1);
    }
    target->encoderChanged(0.5);
    target->pushChanged(true);
    target->pushChanged(false);
    if (sockets.last == &server.socket() && sockets.last->isOpen()) server.pump();
    scheduler.advance(5);
    target->stop();
    return 0;
}
