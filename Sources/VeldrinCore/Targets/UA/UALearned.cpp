#include "VeldrinCore/Targets/UA/UALearned.h"

#include <algorithm>

#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/UA/UAMixerCatalog.h"

namespace veldrin {

namespace {

void applySwitch(EncoderMapping& mapping, const UALearned& learned) {
    if (mapping.parameter.empty()) {
        mapping.parameter = learned.channel;
        mapping.uaTurn.clear();
    }
    // A switch of another channel is kept as its whole path; the turn stays where it was.
    mapping.uaPush = mapping.parameter == learned.channel ? learned.control
                                                          : learned.channel + "/" + learned.control;
}

bool offersPush(const UAChannel* channel, const std::string& push) {
    if (!channel) return false;
    const auto options = channel->pushOptions();
    return std::any_of(options.begin(), options.end(),
                       [&](const UAControl& option) { return option.path == push; });
}

void applyTurnOfAnotherChannel(EncoderMapping& mapping, const UALearned& learned,
                               const UAMixerCatalog& catalog) {
    const std::string oldChannel = mapping.parameter;
    const std::string oldPush = mapping.uaPush;
    if (oldPush.empty()) {
        // A mapping that had no UA controls at all gets the channel's mute.
        if (mapping.uaTurn.empty()) mapping.uaPush = "Mute";
    } else if (!oldPush.starts_with("/") && !oldChannel.empty()) {
        // A push learned in this session, or one the new channel lacks, stays on its channel.
        if (learned.keepsPush || !offersPush(catalog.channel(learned.channel), oldPush)) {
            mapping.uaPush = oldChannel + "/" + oldPush;
        }
    }
    const std::string prefix = learned.channel + "/";
    if (mapping.uaPush.starts_with(prefix)) mapping.uaPush.erase(0, prefix.size());
    mapping.parameter = learned.channel;
    mapping.uaTurn = learned.control;
}

}  // namespace

void applyLearned(EncoderMapping& mapping, const UALearned& learned,
                  const UAMixerCatalog& catalog) {
    mapping.kind = TargetKind::uaConsole;
    if (learned.isSwitch) {
        applySwitch(mapping, learned);
    } else if (mapping.parameter == learned.channel) {
        mapping.uaTurn = learned.control;
    } else {
        applyTurnOfAnotherChannel(mapping, learned, catalog);
    }
}

}  // namespace veldrin
