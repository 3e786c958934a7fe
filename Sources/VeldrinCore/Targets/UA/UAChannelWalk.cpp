#include "VeldrinCore/Targets/UA/UAChannelWalk.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Targets/UA/UAControlLabel.h"
#include "VeldrinCore/Targets/UA/UAMixerClient.h"

namespace veldrin {

namespace {

constexpr std::string_view kPluginPrefix = "UAD ";
constexpr const char* kPreampSwitches[] = {"Pad", "LowCut", "Phase", "HiZ"};

// A property as text: a JSON string, else none.
std::optional<std::string> textProperty(const std::map<std::string, Json>& properties,
                                        const std::string& name) {
    const auto found = properties.find(name);
    if (found == properties.end() || !found->second.is_string()) return std::nullopt;
    return found->second.get<std::string>();
}

// A property as a Boolean: a JSON boolean, or the number 0 or 1; else none.
std::optional<bool> boolean(const std::map<std::string, Json>& properties,
                            const std::string& name) {
    const auto found = properties.find(name);
    if (found == properties.end()) return std::nullopt;
    const Json& value = found->second;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) {
        const double number = value.get<double>();
        if (number == 0) return false;
        if (number == 1) return true;
    }
    return std::nullopt;
}

// An input's name from its "Name", "StereoName" and "Stereo".
std::string displayName(const std::map<std::string, Json>& properties) {
    const std::string name = textProperty(properties, "Name").value_or("Channel");
    const std::string stereoName =
        text::trimmingWhitespace(textProperty(properties, "StereoName").value_or(""));
    if (stereoName.empty()) return name;
    if (boolean(properties, "Stereo") == true) return stereoName;
    if (stereoName.starts_with(name + "/")) return name;
    return stereoName;
}

std::string auxName(const std::map<std::string, Json>& properties, const std::string& key) {
    if (auto name = textProperty(properties, "Name")) return *name;
    const auto number = UAControlLabel::integerKey(key);
    if (!number) return "AUX 0";
    return "AUX " + std::to_string(*number == std::numeric_limits<std::int64_t>::max()
                                       ? *number
                                       : *number + 1);
}

}  // namespace

void UAChannelWalk::sortKeys(std::vector<std::string>& keys) {
    const auto sortValue = [](const std::string& key) {
        return UAControlLabel::integerKey(key).value_or(std::numeric_limits<std::int64_t>::max());
    };
    std::sort(keys.begin(), keys.end(), [&](const std::string& a, const std::string& b) {
        const auto left = sortValue(a);
        const auto right = sortValue(b);
        if (left != right) return left < right;
        return a < b;
    });
}

void UAChannelWalk::start(Done done) {
    done_ = std::move(done);
    readChildren("/devices", [this](std::optional<Keys> devices) {
        if (!devices) {
            done_(std::nullopt);
            return;
        }
        each(
            std::make_shared<Keys>(std::move(*devices)), 0,
            [this](const std::string& key, Next next) { walkDevice(key, std::move(next)); },
            [this] { done_(std::move(channels_)); });
    });
}

void UAChannelWalk::read(const std::string& path,
                         std::function<void(const std::optional<Json>&)> then) {
    client_.get(path,
                [weak = weak_from_this(), then = std::move(then)](const std::optional<Json>& data) {
                    if (auto self = weak.lock()) then(data);
                });
}

void UAChannelWalk::readChildren(const std::string& path,
                                 std::function<void(std::optional<Keys>)> then) {
    read(path, [then = std::move(then)](const std::optional<Json>& node) {
        if (!node || !node->is_object()) return then(std::nullopt);
        const auto children = node->find("children");
        if (children == node->end() || !children->is_object()) return then(std::nullopt);
        Keys keys;
        for (const auto& [key, child] : children->items()) keys.push_back(key);
        sortKeys(keys);
        then(std::move(keys));
    });
}

void UAChannelWalk::readProperties(const std::string& path, std::function<void(Properties)> then) {
    read(path, [then = std::move(then)](const std::optional<Json>& node) {
        Properties properties;
        if (node && node->is_object()) {
            const auto members = node->find("properties");
            if (members != node->end() && members->is_object()) {
                for (const auto& [name, property] : members->items()) {
                    if (!property.is_object()) continue;
                    const auto value = property.find("value");
                    if (value != property.end()) properties.emplace(name, *value);
                }
            }
        }
        then(std::move(properties));
    });
}

void UAChannelWalk::each(std::shared_ptr<Keys> keys, std::size_t index,
                         std::function<void(const std::string& key, Next next)> step, Next done) {
    run(std::make_shared<Loop>(Loop{std::move(keys), index, std::move(step), std::move(done)}));
}

// Steps through the keys from the loop's index. A step whose `next` comes at once (a key that
// is no readable path is answered without asking the engine) goes on in this loop instead of
// nesting another call, so a long list of such keys from the engine can't exhaust the stack; a
// step that waits for a reply resumes the loop from that reply.
void UAChannelWalk::run(const std::shared_ptr<Loop>& loop) {
    loop->isRunning = true;
    while (loop->index < loop->keys->size()) {
        loop->isStepDone = false;
        const std::size_t current = loop->index;
        loop->step((*loop->keys)[current], [loop, current] {
            loop->index = current + 1;
            if (loop->isRunning) {
                loop->isStepDone = true;
            } else {
                run(loop);
            }
        });
        if (!loop->isStepDone) {
            loop->isRunning = false;
            return;
        }
    }
    loop->isRunning = false;
    loop->done();
}

void UAChannelWalk::walkDevice(const std::string& key, Next next) {
    const std::string devicePath = "/devices/" + key;
    readProperties(devicePath, [this, devicePath, next](Properties properties) {
        if (boolean(properties, "DeviceOnline") == false) return next();
        deviceName_ = textProperty(properties, "DeviceName").value_or("Apollo");
        inputSends_.reset();
        auxSends_.reset();
        readChildren(devicePath + "/inputs", [this, devicePath, next](std::optional<Keys> inputs) {
            each(
                std::make_shared<Keys>(inputs.value_or(Keys{})), 0,
                [this, devicePath](const std::string& input, Next nextInput) {
                    walkInput(devicePath, input, std::move(nextInput));
                },
                [this, devicePath, next] {
                    readChildren(
                        devicePath + "/auxs", [this, devicePath, next](std::optional<Keys> auxs) {
                            each(
                                std::make_shared<Keys>(auxs.value_or(Keys{})), 0,
                                [this, devicePath](const std::string& aux, Next nextAux) {
                                    walkAux(devicePath, aux, std::move(nextAux));
                                },
                                [this, devicePath, next] {
                                    readChildren(
                                        devicePath + "/outputs",
                                        [this, devicePath, next](std::optional<Keys> outs) {
                                            each(
                                                std::make_shared<Keys>(outs.value_or(Keys{})), 0,
                                                [this, devicePath](const std::string& out,
                                                                   Next nextOut) {
                                                    walkOutput(devicePath, out, std::move(nextOut));
                                                },
                                                next);
                                        });
                                });
                        });
                });
        });
    });
}

void UAChannelWalk::walkInput(const std::string& devicePath, const std::string& key, Next next) {
    const std::string path = devicePath + "/inputs/" + key;
    readProperties(path, [this, path, next](Properties properties) {
        if (boolean(properties, "Active") != true) return next();
        auto channel = std::make_shared<UAChannel>();
        channel->path = path;
        channel->name = displayName(properties);
        channel->kind = UAChannel::Kind::input;
        channel->deviceName = deviceName_;
        channel->isHidden = boolean(properties, "ChannelHidden").value_or(false);

        const Next readRest = [this, path, channel, next] {
            channel->sends = inputSends_.value_or(Keys{});
            readChildren(path + "/preamps", [this, path, channel, next](std::optional<Keys> keys) {
                const Next afterPreamp = [this, path, channel, next] {
                    readInserts(path, [this, channel, next](std::vector<UAInsert> inserts) {
                        channel->inserts = std::move(inserts);
                        channels_.push_back(std::move(*channel));
                        next();
                    });
                };
                if (!keys || std::find(keys->begin(), keys->end(), "0") == keys->end()) {
                    return afterPreamp();
                }
                readProperties(path + "/preamps/0", [channel, afterPreamp](Properties preamp) {
                    channel->hasPreamp = preamp.contains("GainTapered");
                    for (const char* name : kPreampSwitches) {
                        if (preamp.contains(name)) channel->preampSwitches.push_back(name);
                    }
                    afterPreamp();
                });
            });
        };
        if (inputSends_) return readRest();
        readSendNames(path, [this, readRest](Keys names) {
            inputSends_ = std::move(names);
            readRest();
        });
    });
}

void UAChannelWalk::walkAux(const std::string& devicePath, const std::string& key, Next next) {
    const std::string path = devicePath + "/auxs/" + key;
    readProperties(path, [this, path, key, next](Properties properties) {
        auto channel = std::make_shared<UAChannel>();
        channel->path = path;
        channel->name = auxName(properties, key);
        channel->kind = UAChannel::Kind::aux;
        channel->deviceName = deviceName_;
        const Next readRest = [this, path, channel, next] {
            channel->sends = auxSends_.value_or(Keys{});
            readInserts(path, [this, channel, next](std::vector<UAInsert> inserts) {
                channel->inserts = std::move(inserts);
                channels_.push_back(std::move(*channel));
                next();
            });
        };
        if (auxSends_) return readRest();
        readSendNames(path, [this, readRest](Keys names) {
            auxSends_ = std::move(names);
            readRest();
        });
    });
}

void UAChannelWalk::walkOutput(const std::string& devicePath, const std::string& key, Next next) {
    const std::string path = devicePath + "/outputs/" + key;
    readProperties(path, [this, path, next](Properties properties) {
        if (textProperty(properties, "IOType") == "Monitor") {
            UAChannel channel;
            channel.path = path;
            channel.name = "Monitor";
            channel.kind = UAChannel::Kind::monitor;
            channel.deviceName = deviceName_;
            channels_.push_back(std::move(channel));
        }
        next();
    });
}

void UAChannelWalk::readSendNames(const std::string& channelPath, std::function<void(Keys)> then) {
    readChildren(channelPath + "/sends", [this, channelPath, then](std::optional<Keys> keys) {
        auto names = std::make_shared<Keys>();
        each(
            std::make_shared<Keys>(keys.value_or(Keys{})), 0,
            [this, channelPath, names](const std::string& key, Next next) {
                readProperties(channelPath + "/sends/" + key, [names, next](Properties properties) {
                    names->push_back(textProperty(properties, "Name")
                                         .value_or("Send " + std::to_string(names->size() + 1)));
                    next();
                });
            },
            [names, then] { then(std::move(*names)); });
    });
}

void UAChannelWalk::readInserts(const std::string& channelPath,
                                std::function<void(std::vector<UAInsert>)> then) {
    readChildren(channelPath + "/effects", [this, channelPath, then](std::optional<Keys> keys) {
        auto inserts = std::make_shared<std::vector<UAInsert>>();
        each(
            std::make_shared<Keys>(keys.value_or(Keys{})), 0,
            [this, channelPath, inserts](const std::string& key, Next next) {
                readInsert(channelPath, key, inserts, std::move(next));
            },
            [inserts, then] { then(std::move(*inserts)); });
    });
}

void UAChannelWalk::readInsert(const std::string& channelPath, const std::string& key,
                               std::shared_ptr<std::vector<UAInsert>> inserts, Next next) {
    const std::string path = channelPath + "/effects/" + key;
    readProperties(path, [this, path, key, inserts, next](Properties properties) {
        std::string name = textProperty(properties, "EffectName").value_or("");
        const auto slot = UAControlLabel::integerKey(key);
        if (name.empty() || !slot) return next();
        if (name.starts_with(kPluginPrefix)) name.erase(0, kPluginPrefix.size());
        auto insert = std::make_shared<UAInsert>(UAInsert{*slot, std::move(name), {}});
        readChildren(path + "/parameters", [this, path, insert, inserts,
                                            next](std::optional<Keys> keys) {
            each(
                std::make_shared<Keys>(keys.value_or(Keys{})), 0,
                [this, path, insert](const std::string& parameterKey, Next nextParameter) {
                    const auto index = UAControlLabel::integerKey(parameterKey);
                    if (!index) return nextParameter();
                    readProperties(path + "/parameters/" + parameterKey,
                                   [insert, index, nextParameter](Properties parameter) {
                                       if (auto parameterName = textProperty(parameter, "Name")) {
                                           insert->parameters.push_back({*index, *parameterName});
                                       }
                                       nextParameter();
                                   });
                },
                [insert, inserts, next] {
                    inserts->push_back(std::move(*insert));
                    next();
                });
        });
    });
}

}  // namespace veldrin
