#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

namespace veldrin {

class UAMixerClient;

// One walk of the UA Mixer Engine's tree that lists UAD Console's channels: for every online
// device its active inputs, its auxes and its monitor output, with sends, preamp and plug-in
// inserts. One read at a time, each awaited before the next; a node that cannot be read
// counts as missing. Dropping the walk abandons it: replies that come later do nothing.
class UAChannelWalk : public std::enable_shared_from_this<UAChannelWalk> {
  public:
    // The channels in walk order; none when the device list could not be read.
    using Done = std::function<void(std::optional<std::vector<UAChannel>>)>;

    explicit UAChannelWalk(UAMixerClient& client) : client_(client) {}

    void start(Done done);

    // Child keys in walk order: integers by value, then other keys, ties by their bytes.
    static void sortKeys(std::vector<std::string>& keys);

  private:
    using Next = std::function<void()>;
    using Keys = std::vector<std::string>;
    using Properties = std::map<std::string, Json>;

    void read(const std::string& path, std::function<void(const std::optional<Json>&)> then);
    void readChildren(const std::string& path, std::function<void(std::optional<Keys>)> then);
    void readProperties(const std::string& path, std::function<void(Properties)> then);
    // One pass of `each` over its keys.
    struct Loop {
        std::shared_ptr<Keys> keys;
        std::size_t index = 0;
        std::function<void(const std::string& key, Next next)> step;
        Next done;
        bool isRunning = false;   // `run` is stepping through the keys
        bool isStepDone = false;  // the current step called its `next` before returning
    };

    void each(std::shared_ptr<Keys> keys, std::size_t index,
              std::function<void(const std::string& key, Next next)> step, Next done);
    static void run(const std::shared_ptr<Loop>& loop);

    void walkDevice(const std::string& key, Next next);
    void walkInput(const std::string& devicePath, const std::string& key, Next next);
    void walkAux(const std::string& devicePath, const std::string& key, Next next);
    void walkOutput(const std::string& devicePath, const std::string& key, Next next);
    void readSendNames(const std::string& channelPath, std::function<void(Keys)> then);
    void readInserts(const std::string& channelPath,
                     std::function<void(std::vector<UAInsert>)> then);
    void readInsert(const std::string& channelPath, const std::string& key,
                    std::shared_ptr<std::vector<UAInsert>> inserts, Next next);

    UAMixerClient& client_;
    Done done_;
    std::vector<UAChannel> channels_;
    // Per device, while it is walked.
    std::string deviceName_;
    std::optional<Keys> inputSends_;
    std::optional<Keys> auxSends_;
};

}  // namespace veldrin
