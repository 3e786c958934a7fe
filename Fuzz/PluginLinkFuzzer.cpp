// What a companion plug-in writes to the app's socket, in pieces cut at every 0x01 byte; the
// first input byte picks a smaller line cap, so overlong lines are reached too. Parameters come
// out in 0…1, every "hello" is answered on a connection that is still open, and a connection
// never delivers anything once closed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Drivers/PlugIn/PluginLink.h"
#include "VeldrinCore/Foundation/LineSplitter.h"

using namespace veldrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    PluginLink link{sockets, scheduler, "/run/user/1000/Veldrin/plugin.sock"};
    bool closed = false;
    link.onParameter = [&](std::int64_t, double value) {
        FUZZ_CHECK(!closed);
        FUZZ_CHECK(std::isfinite(value) && value >= 0 && value <= 1);
    };
    link.onConnected = [&](PluginLink::Connection& connection) {
        FUZZ_CHECK(!closed && !connection.isClosed());
        connection.send({"state\nwith a break", "end"});
    };
    link.onConnectionCountChange = [&](int count) {
        FUZZ_CHECK(count >= 0 && count <= 1);
        if (count == 0) closed = true;
    };
    link.start();
    if (!sockets.lastListener) return 0;
    test::FakeStreamSocket* peer = sockets.lastListener->connectPeer(StreamPeer{"", 0, 1000});
    if (!peer) return 0;

    // The same bytes through a splitter with the cap the first byte picks.
    LineSplitter small(1 + data[0] % 64);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\x01') continue;
        const std::string_view piece = text.substr(start, i - start);
        start = i + 1;
        if (!closed) peer->peerSends(piece);
        (void)small.feed(piece, [&](std::string_view line) {
            FUZZ_CHECK(line.find('\n') == std::string_view::npos);
            FUZZ_CHECK(line.size() <= 1u + data[0] % 64);
        });
        FUZZ_CHECK(small.pendingBytes() <= 1u + data[0] % 64);
    }
    link.stop();
    scheduler.advance(1);
    return 0;
}
