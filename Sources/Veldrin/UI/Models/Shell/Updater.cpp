#include "Veldrin/UI/Models/Shell/Updater.h"

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

Updater::Updater(KeyValueStore& defaults) : defaults_(defaults) {
    getsTestBuilds_ = defaults_.stringValue(kChannelKey) == kTestingChannel;
}

void Updater::start() {
    // No update framework exists on this system: no updater is made, so no check ever runs
    // and the check entries stay disabled.
}

void Updater::setChecksAutomatically(bool checks) {
    checksAutomatically_ = checks;
}

void Updater::setGetsTestBuilds(bool gets) {
    if (gets == getsTestBuilds_.get()) return;
    if (gets) {
        defaults_.setString(kChannelKey, kTestingChannel);
    } else {
        defaults_.remove(kChannelKey);
    }
    getsTestBuilds_ = gets;
    // With an updater that checks automatically, turning test builds on would check at once.
}

void Updater::checkForUpdates() {}

std::set<std::string> Updater::allowedChannels() const {
    if (defaults_.stringValue(kChannelKey) == kTestingChannel) return {kTestingChannel};
    return {};
}

}  // namespace veldrin
