#include "VeldrinCore/Targets/Local/ShortcutTarget.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/LocalText.h"

namespace veldrin {

namespace {

// A status poll and a status result's level wait this long after the last turn input.
constexpr double kShortcutTurnSettle = 1.0;
// Pushes and settled turns ask for a fresh status this much later.
constexpr double kStatusRefreshDelay = 0.3;
// Command lines longer than this are shown cut in status texts.
constexpr std::size_t kLongestShownCommand = 40;
constexpr std::size_t kCutCommandLength = 38;

int roundedPercent(double value) {
    return static_cast<int>(std::lround(value));
}

std::string lowercasedASCII(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<double> number(const nlohmann::json& value) {
    if (value.is_number()) {
        const double n = value.get<double>();
        return std::isfinite(n) ? std::optional(n) : std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    std::erase(text, '%');
    double n = 0;
    if (!localtext::readsAsNumber(text::trimmingWhitespace(text), n)) return std::nullopt;
    return n;
}

std::optional<bool> wordFlag(std::string_view word) {
    const std::string text = lowercasedASCII(text::trimmingWhitespace(word));
    for (const char* on : {"on", "true", "yes", "playing", "open"}) {
        if (text == on) return true;
    }
    for (const char* off : {"off", "false", "no", "paused", "stopped", "closed"}) {
        if (text == off) return false;
    }
    return std::nullopt;
}

std::optional<bool> flag(const nlohmann::json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    if (value.is_string()) return wordFlag(value.get<std::string>());
    return std::nullopt;
}

ShortcutTarget::Output parseOutputObject(const nlohmann::json& object) {
    std::map<std::string, const nlohmann::json*> keys;
    for (const auto& [key, value] : object.items()) keys[lowercasedASCII(key)] = &value;
    ShortcutTarget::Output output;
    for (const char* key : {"value", "brightness", "level"}) {
        const auto found = keys.find(key);
        if (found == keys.end()) continue;
        if ((output.level = number(*found->second))) break;
    }
    for (const char* key : {"on", "state", "power"}) {
        const auto found = keys.find(key);
        if (found == keys.end()) continue;
        if ((output.isOn = flag(*found->second))) break;
    }
    return output;
}

// The byte length of the separator at the start of `text`, or 0: white space (line ends
// included), "," and ";".
std::size_t separatorLength(std::string_view text) {
    const unsigned char c = static_cast<unsigned char>(text.front());
    if (c == ',' || c == ';' || c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    static constexpr std::string_view wide[] = {
        "\u0085", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003",
        "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
        "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
    };
    for (auto separator : wide) {
        if (text.starts_with(separator)) return separator.size();
    }
    return 0;
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t length = separatorLength(text.substr(index));
        if (length == 0) {
            ++index;
            continue;
        }
        if (index > start) result.push_back(text.substr(start, index - start));
        index += length;
        start = index;
    }
    if (index > start) result.push_back(text.substr(start, index - start));
    return result;
}

ShortcutTarget::Output parsePlainText(std::string_view text) {
    ShortcutTarget::Output output;
    for (auto token : tokens(text)) {
        if (!output.level) {
            std::string digits(token);
            std::erase(digits, '%');
            double level = 0;
            if (localtext::readsAsNumber(digits, level)) {
                output.level = level;
                continue;
            }
        }
        if (!output.isOn) output.isOn = wordFlag(token);
    }
    return output;
}

}  // namespace

ShortcutTarget::ShortcutTarget(const EncoderMapping& mapping, Runner runner, Scheduler& scheduler,
                               const Clock& clock, ShortcutRunner& shortcutRunner)
    : runner_(runner),
      scheduler_(scheduler),
      clock_(clock),
      shortcutRunner_(shortcutRunner),
      pushShortcut_(localtext::trimmingWhitespaceAndLineEnds(mapping.parameter)),
      turnShortcut_(localtext::trimmingWhitespaceAndLineEnds(mapping.turnShortcut)),
      statusShortcut_(localtext::trimmingWhitespaceAndLineEnds(mapping.statusShortcut)),
      statusInterval_(mapping.statusInterval >= 0 ? mapping.statusInterval : 0),
      lastTurnInput_(-std::numeric_limits<double>::infinity()),
      lifetime_(std::make_shared<ShortcutTarget*>(this)) {
    const auto slot = static_cast<int>(((mapping.id % 256) + 256) % 256);
    bank_ = (slot % 64) / 16;
    knob_ = (slot / 64) * 16 + slot % 16;
}

ShortcutTarget::~ShortcutTarget() {
    lifetime_.reset();
    for (auto& [id, run] : runTasks_) {
        if (run) run->cancel();
    }
}

void ShortcutTarget::start() {
    if (pushShortcut_.empty() && turnShortcut_.empty() && statusShortcut_.empty()) {
        report(TargetStatus::error(runner_ == Runner::shortcuts ? "Choose a shortcut"
                                                                : "Enter a command"));
    } else {
        report(TargetStatus::info(summary()));
    }
    if (onIndicatorChange) onIndicatorChange(false);
    if (statusShortcut_.empty()) return;
    runStatus();
    if (statusInterval_ > 0) {
        const double interval = std::max(statusInterval_, kMinimumStatusInterval);
        statusTimer_ = scheduler_.every(interval, [this] { runStatus(); });
    }
}

void ShortcutTarget::stop() {
    isStopped_ = true;
    statusTimer_.cancel();
    refreshTask_.cancel();
    auto runs = std::move(runTasks_);
    runTasks_.clear();
    for (auto& [id, run] : runs) {
        if (run) run->cancel();
    }
}

void ShortcutTarget::encoderChanged(double level) {
    if (turnShortcut_.empty()) return;
    lastTurnInput_ = clock_.now();
    pendingTurn_ = roundedPercent(level * 100);
    runPendingTurn();
}

void ShortcutTarget::runPendingTurn() {
    if (isStopped_ || isTurnRunning_ || !pendingTurn_) return;
    const int value = *std::exchange(pendingTurn_, std::nullopt);
    isTurnRunning_ = true;
    const int previous = lastSentTurn_.value_or(currentValue_.value_or(value));
    lastSentTurn_ = value;
    const double startedAt = clock_.now();
    perform(turnShortcut_, payload("turn", value, previous), kTurnTimeout,
            [this, startedAt](ShortcutRunner::Result result) {
                isTurnRunning_ = false;
                const bool knobStill = !pendingTurn_ && lastTurnInput_ <= startedAt;
                apply(result, turnShortcut_, knobStill);
                if (pendingTurn_) {
                    runPendingTurn();
                } else {
                    refreshStatusSoon();
                }
            });
}

void ShortcutTarget::pushChanged(bool isPressed) {
    if (!isPressed || pushShortcut_.empty() || isStopped_) return;
    if (isPushRunning_) {
        report(TargetStatus::info(quoted(pushShortcut_) + " is already running"));
        return;
    }
    isPushRunning_ = true;
    if (!reportsState_ && onIndicatorChange) onIndicatorChange(true);
    report(TargetStatus::info("Running " + quoted(pushShortcut_) + "\u2026"));
    perform(pushShortcut_, payload("push", currentValue_), kPushTimeout,
            [this](ShortcutRunner::Result result) {
                isPushRunning_ = false;
                apply(result, pushShortcut_, true);
                if (!reportsState_ && onIndicatorChange) onIndicatorChange(false);
                refreshStatusSoon();
            });
}

void ShortcutTarget::runStatus() {
    if (isStopped_ || statusShortcut_.empty() || isStatusRunning_ || isTurnRunning_ ||
        turnedWithin(kShortcutTurnSettle)) {
        return;
    }
    isStatusRunning_ = true;
    perform(statusShortcut_, payload("status", currentValue_), kStatusTimeout,
            [this](ShortcutRunner::Result result) {
                isStatusRunning_ = false;
                apply(result, statusShortcut_, !turnedWithin(kShortcutTurnSettle));
            });
}

void ShortcutTarget::refreshStatusSoon() {
    if (statusShortcut_.empty() || isStopped_) return;
    refreshTask_ = scheduler_.after(kStatusRefreshDelay, [this] { runStatus(); });
}

bool ShortcutTarget::turnedWithin(double seconds) const {
    return clock_.now() - lastTurnInput_ <= seconds;
}

void ShortcutTarget::perform(const std::string& text, const ShortcutPayload& runPayload,
                             double timeout, std::function<void(ShortcutRunner::Result)> finished) {
    const int id = nextRunID_++;
    // A runner may call back before it returns; `done` keeps such a run out of the map.
    auto done = std::make_shared<bool>(false);
    auto completion = [weak = std::weak_ptr(lifetime_), id, done,
                       finished = std::move(finished)](ShortcutRunner::Result result) {
        *done = true;
        const auto alive = weak.lock();
        if (!alive) return;
        ShortcutTarget& target = **alive;
        target.runTasks_.erase(id);
        if (target.isStopped_) return;
        finished(std::move(result));
    };
    std::shared_ptr<Cancellable> run;
    if (runner_ == Runner::shortcuts) {
        run =
            shortcutRunner_.startShortcut(text, runPayload.json(), timeout, std::move(completion));
    } else {
        run = shortcutRunner_.startCommand(text, runPayload.environment(), timeout,
                                           std::move(completion));
    }
    if (!*done) runTasks_[id] = std::move(run);
}

void ShortcutTarget::apply(const ShortcutRunner::Result& result, const std::string& text,
                           bool updateValue) {
    if (isStopped_) return;
    if (const auto* failure = std::get_if<ShortcutRunner::RunError>(&result)) {
        report(TargetStatus::error(failure->message.empty() ? quoted(text) + " failed"
                                                            : failure->message));
        return;
    }
    const Output output = parse(std::get<std::string>(result));
    if (updateValue && output.level) {
        currentValue_ = roundedPercent(*output.level);
        if (onExternalChange) onExternalChange(*output.level / 100);
    }
    if (output.isOn) {
        reportsState_ = true;
        isOn_ = *output.isOn;
        if (onIndicatorChange) onIndicatorChange(isOn_);
    }
    report(TargetStatus::info(summary()));
}

ShortcutPayload ShortcutTarget::payload(const char* event, std::optional<int> value,
                                        std::optional<int> previous) const {
    return ShortcutPayload{event, isOn_, bank_ + 1, knob_ + 1, value, previous};
}

std::string ShortcutTarget::quoted(const std::string& text) const {
    if (runner_ == Runner::commands &&
        text::prefix(text, kLongestShownCommand + 1).size() < text.size()) {
        return localtext::quoted(text::prefix(text, kCutCommandLength) + "\u2026");
    }
    return localtext::quoted(text);
}

std::string ShortcutTarget::summary() const {
    std::string result;
    auto add = [&](const char* label, const std::string& text) {
        if (text.empty()) return;
        if (!result.empty()) result += " \u00B7 ";
        result += label + quoted(text);
    };
    add("Push \u2192 ", pushShortcut_);
    add("Turn \u2192 ", turnShortcut_);
    add("Status \u2190 ", statusShortcut_);
    return result;
}

void ShortcutTarget::report(std::optional<TargetStatus> status) {
    if (onStatusChange) onStatusChange(std::move(status));
}

ShortcutTarget::Output ShortcutTarget::parse(std::string_view text) {
    const std::string trimmed = localtext::trimmingWhitespaceAndLineEnds(text);
    if (trimmed.empty()) return {};
    Output output;
    const auto json = nlohmann::json::parse(trimmed, nullptr, false);
    if (!json.is_discarded() && json.is_object()) {
        output = parseOutputObject(json);
    } else {
        output = parsePlainText(trimmed);
    }
    if (output.level) output.level = std::clamp(*output.level, 0.0, 100.0);
    return output;
}

}  // namespace veldrin
