// The UA Mixer Engine's tree as the channel list reads it. The input is one JSON object of
// what the engine answers by path: a "get" of a path it holds gets {"path", "data"}, of any
// other path an "error" frame, on the next turn as from a real peer. Loading the channel list
// never crashes and always ends, and the list kept in the defaults reads back the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "Support/FakeSocketFactory.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

using namespace veldrin;

namespace {

// Plays the engine on every connection the client opens, answering from `tree`.
class Engine {
  public:
    Engine(test::FakeSocketFactory& sockets, test::ManualScheduler& scheduler, const Json& tree)
        : scheduler_(scheduler), tree_(tree) {
        sockets.onConnect = [this](test::FakeStreamSocket& socket) {
            auto alive = std::make_shared<bool>(true);
            socket.onDestroyed = [alive] { *alive = false; };
            socket.onSent = [this, &socket, alive] { answer(socket, alive); };
            // Accepted on the next turn, once the client listens to the socket.
            replies_.push_back(scheduler_.after(0, [&socket, alive] {
                if (*alive) socket.acceptConnection();
            }));
        };
    }

  private:
    void answer(test::FakeStreamSocket& socket, const std::shared_ptr<bool>& alive) {
        std::string sent = socket.takeSent();
        std::size_t start = 0;
        for (std::size_t end = sent.find('\0'); end != std::string::npos;
             end = sent.find('\0', start)) {
            const std::string_view command = std::string_view(sent).substr(start, end - start);
            start = end + 1;
            if (!command.starts_with("get ")) continue;
            const std::string path(command.substr(4));
            Json frame = {{"path", path}};
            if (const auto found = tree_.find(path); found != tree_.end()) {
                frame["data"] = *found;
            } else {
                frame["error"] = "not found";
            }
            const std::string bytes = frame.dump(-1, ' ', false, Json::error_handler_t::replace);
            replies_.push_back(scheduler_.after(0, [&socket, alive, bytes] {
                if (*alive && socket.isOpen()) socket.peerSends(bytes + std::string(1, '\0'));
            }));
        }
    }

    test::ManualScheduler& scheduler_;
    const Json& tree_;
    std::vector<Task> replies_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Json tree = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!tree.is_object()) return 0;

    test::ManualScheduler scheduler;
    test::FakeSocketFactory sockets{scheduler};
    test::SequentialRandomSource random;
    test::InMemoryStore defaults;
    Engine engine{sockets, scheduler, tree};
    UAMixerClient client{sockets, scheduler, random};
    {
        UAMixerCatalog catalog{client, defaults};
        catalog.reload();
        for (int i = 0; i < 100000 && scheduler.pendingCount() > 0 && *catalog.isLoading(); ++i) {
            scheduler.runDue();
            if (scheduler.pendingCount() > 0 && *catalog.isLoading()) scheduler.advance(0.5);
        }
        FUZZ_CHECK(!*catalog.isLoading());
        if (!*catalog.loadError()) {
            UAMixerCatalog reread{client, defaults};
            FUZZ_CHECK(*reread.channels() == *catalog.channels());
        }
    }
    client.close();
    scheduler.advance(60);
    return 0;
}
