#include "VeldrinCore/Devices/Diagnostics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/Twister/TwisterSettings.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Engine/EngineEvents.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"
#include "VeldrinCore/Foundation/LogRing.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/FileSystem.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/SystemInfo.h"

namespace veldrin {

namespace {

using Lines = std::vector<std::string>;

enum class TimeStyle { dateAndTime, dateAndShortTime, time };

// Wall-clock `date` (seconds since 1970) in local time: "2026-12-13 13:49:26",
// "2026-12-13 13:49" or "13:49:26".
std::string localTime(double date, int secondsFromUTC, TimeStyle style) {
    using namespace std::chrono;
    const auto seconds = static_cast<std::int64_t>(std::floor(date)) + secondsFromUTC;
    const sys_seconds moment{std::chrono::seconds{seconds}};
    const auto day = floor<days>(moment);
    const year_month_day ymd{day};
    const hh_mm_ss clock{moment - day};
    char text[64];
    const auto hour = static_cast<int>(clock.hours().count());
    const auto minute = static_cast<int>(clock.minutes().count());
    const auto second = static_cast<int>(clock.seconds().count());
    switch (style) {
        case TimeStyle::dateAndTime:
            std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()),
                          unsigned(ymd.month()), unsigned(ymd.day()), hour, minute, second);
            break;
        case TimeStyle::dateAndShortTime:
            std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d", int(ymd.year()),
                          unsigned(ymd.month()), unsigned(ymd.day()), hour, minute);
            break;
        case TimeStyle::time:
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
            break;
    }
    return text;
}

void addSection(Lines& lines, const std::string& title) {
    lines.emplace_back();
    lines.push_back("== " + title);
}

std::string joinedLines(const Lines& lines, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += separator;
        text += lines[i];
    }
    return text;
}

std::string yesNo(bool value) {
    return value ? "true" : "false";
}

// `path` with the home folder written as "~".
std::string tildePath(const std::string& path, const std::string& home) {
    if (home.empty() || home == "/" || !path.starts_with(home)) return path;
    if (path.size() > home.size() && path[home.size()] != '/') return path;
    return "~" + path.substr(home.size());
}

// A control of bank b: slot b × 16 + (c ÷ 16) × 64 + c mod 16.
int slotOf(int bank, int control) {
    return bank * 16 + (control / 16) * 64 + control % 16;
}

bool isAssigned(const EncoderMapping& mapping) {
    return mapping.kind != TargetKind::none && !mapping.isLocked;
}

std::string readStateText(const TwisterReadState& state) {
    switch (state.phase) {
        case TwisterReadState::Phase::idle:
            return "idle";
        case TwisterReadState::Phase::reading:
            return "reading";
        case TwisterReadState::Phase::failed:
            return "failed(\"" + state.failure + "\")";
    }
    return "idle";
}

std::string twisterSettingsText(const ControlEngine& engine, const Clock& clock) {
    const auto& settings = *engine.twister().settings();
    if (!settings) return "not read";
    const auto present = std::count_if(settings->knobs.begin(), settings->knobs.end(),
                                       [](const auto& knob) { return knob.has_value(); });
    const double readAt = settings->readAt + kSecondsFrom1970To2001;
    return "read " + localTime(readAt, clock.secondsFromUTC(readAt), TimeStyle::dateAndShortTime) +
           ", " + std::to_string(present) + " of " + std::to_string(settings->knobs.size()) +
           " knobs";
}

void describeEngine(Lines& lines, const ControlEngine& engine, const Clock& clock) {
    const ControllerLayout& layout = engine.layout();
    const AppConfig& config = engine.config();
    std::string title = "• " + layout.deviceName + " [" + layout.shortName + "]";
    if (layout.instance >= 2) title += " (instance " + std::to_string(layout.instance) + ")";
    lines.push_back(title + ": " + engine.connection()->summary());

    Lines counts;
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        int assigned = 0;
        for (int control = 0; control < layout.controlsPerBank; ++control) {
            assigned += isAssigned(config.mapping(slotOf(bank, control))) ? 1 : 0;
        }
        counts.push_back(std::to_string(assigned));
    }
    lines.push_back("    " + std::to_string(layout.controlsPerBank) + " controls a bank × " +
                    std::to_string(layout.bankCount) +
                    "; assigned per bank: " + joinedLines(counts, ", "));

    for (int bank = 0; bank < layout.bankCount; ++bank) {
        for (int control = 0; control < layout.controlsPerBank; ++control) {
            const int slot = slotOf(bank, control);
            for (const int layer : {0, 256}) {
                const EncoderMapping mapping = config.mapping(slot + layer);
                if (mapping.kind == TargetKind::none && !mapping.isLocked) continue;
                lines.push_back("    bank " + std::to_string(bank + 1) + " " +
                                layout.controlName(slot) + (layer == 0 ? "" : " (Shift)") + ": " +
                                Diagnostics::describe(mapping));
            }
        }
    }

    if (engine.banks().isMeterView()) lines.emplace_back("    meter view: on");
    const auto& setups = *engine.setups().setupList();
    if (!setups.empty()) {
        std::string inUse = "none";
        const auto activeID = engine.setups().activeSetupID();
        const auto active =
            std::find_if(setups.begin(), setups.end(),
                         [&](const DeviceSetup& setup) { return activeID == setup.id; });
        if (active != setups.end()) inUse = active->name;
        lines.push_back("    setups: " + std::to_string(setups.size()) + ", in use: " + inUse);
    }
    if (layout.isTwister()) {
        lines.push_back("    Twister settings: " + twisterSettingsText(engine, clock) + " (" +
                        readStateText(*engine.twister().readState()) + ")");
    }
    if (const auto& note = *engine.events().deviceNote()) lines.push_back("    note: " + *note);
}

void describeDescriptionFiles(Lines& lines, const Diagnostics::Sources& sources) {
    const std::string folder = sources.files.appDataFolder() + "/Devices";
    const std::string home = sources.files.homeFolder();
    auto names = sources.files.fileNames(folder).value_or(std::vector<std::string>{});
    std::erase_if(names, [](const std::string& name) {
        return name.size() <= 5 || !name.ends_with(".json");
    });
    std::sort(names.begin(), names.end());
    if (names.empty()) lines.push_back("(none in " + tildePath(folder, home) + ")");
    for (const auto& name : names) {
        lines.push_back("--- " + name);
        lines.push_back(sources.files.readTextFile(folder + "/" + name).value_or("(unreadable)"));
    }
    if (!sources.descriptionProblems.empty()) {
        lines.emplace_back("Skipped (couldn't be read):");
        for (const auto& problem : sources.descriptionProblems) lines.push_back("• " + problem);
    }
}

void describeIntegrations(Lines& lines, const Diagnostics::Sources& sources,
                          const std::vector<std::string>& extras) {
    const auto& state = sources.integrations;
    lines.push_back("Ableton Live script: " + state.liveScriptState +
                    "; Live connected: " + yesNo(state.liveConnected));
    lines.push_back("Mackie Control: extenders " + std::to_string(state.mackieExtenders) +
                    ", online: " + yesNo(state.mackieOnline));
    lines.push_back("OBS: " + state.obsState);
    const bool appMeters = sources.defaults.boolValue("meters.appAudio").value_or(false);
    lines.push_back(
        "App meters (Spotify, Music, System Volume): " + std::string(appMeters ? "on" : "off") +
        "; System Audio Recording: " + state.audioCapturePermission.value_or("unknown"));
    lines.push_back("UA Console: connected " + yesNo(state.uaConnected) + ", " +
                    std::to_string(state.uaChannels) + " channels");
    lines.insert(lines.end(), extras.begin(), extras.end());
}

// Every secret the engines hold, as written and as it would appear inside a JSON text.
std::set<std::string> secretsOf(const DeviceManager& devices) {
    std::set<std::string> secrets;
    for (const ControlEngine* engine : *devices.engines()) {
        for (const auto& field : NetworkSettings::secretFields) {
            const std::string& secret = engine->config().network.*field.field;
            if (secret.empty()) continue;
            secrets.insert(secret);
            // A secret that isn't valid UTF-8 is written as JSON writers write it, repaired.
            const std::string quoted =
                Json(secret).dump(-1, ' ', false, Json::error_handler_t::replace);
            secrets.insert(quoted.substr(1, quoted.size() - 2));
        }
    }
    return secrets;
}

void redact(std::string& text, const std::set<std::string>& secrets) {
    // Longer secrets first, so one that contains another is replaced whole.
    std::vector<std::string> ordered(secrets.begin(), secrets.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    const std::string replacement = Diagnostics::kRedacted;
    for (const auto& secret : ordered) {
        for (auto at = text.find(secret); at != std::string::npos;
             at = text.find(secret, at + replacement.size())) {
            text.replace(at, secret.size(), replacement);
        }
    }
}

std::string withDetail(const EncoderMapping& mapping, const std::string& detail) {
    return std::string(rawValue(mapping.kind)) + " (" + detail + ")";
}

std::string controlName(const std::string& name) {
    return name.empty() ? "–" : name;
}

}  // namespace

std::string Diagnostics::describe(const EncoderMapping& m) {
    if (m.isLocked) return "locked";
    switch (m.kind) {
        case TargetKind::uaConsole:
            return withDetail(m,
                              "turn " + controlName(m.uaTurn) + ", press " + controlName(m.uaPush));
        case TargetKind::hueLight:
            return withDetail(m, std::string(rawValue(m.hueControl)));
        case TargetKind::wheel:
            return withDetail(m, std::string(rawValue(m.wheelSource)));
        case TargetKind::obs:
            return withDetail(m, "turn " + std::string(rawValue(m.obsTurn)) + ", press " +
                                     std::string(rawValue(m.obsPush)));
        case TargetKind::midi:
            return withDetail(m, "turn " + std::string(rawValue(m.midiTurn)) + ", press " +
                                     std::string(rawValue(m.midiPush)));
        case TargetKind::daw:
            return withDetail(m, "turn " + std::string(rawValue(m.dawTurn)) + ", press " +
                                     std::string(rawValue(m.dawPush)) + ", strip " +
                                     std::to_string(m.dawStrip));
        case TargetKind::live:
            return withDetail(m, "turn " + std::string(rawValue(m.liveTurn)) + ", press " +
                                     std::string(rawValue(m.livePush)) + ", track " +
                                     std::to_string(m.liveTrack));
        case TargetKind::app:
            return withDetail(m, "press " + std::string(rawValue(m.appPress)) + ", turn " +
                                     std::string(rawValue(m.appTurn)));
        default:
            return std::string(rawValue(m.kind));
    }
}

std::string Diagnostics::recentLog(const Sources& sources) {
    if (!sources.log) return "(the log isn't available)";
    const double now = sources.clock.date();
    Lines lines;
    for (const auto& record : sources.log->recent(now)) {
        if (record.subsystem != ControlEngine::kLogSubsystem) continue;
        lines.push_back(
            localTime(record.date, sources.clock.secondsFromUTC(record.date), TimeStyle::time) +
            " [" + record.category + "] " + record.message);
    }
    if (lines.empty()) return "(nothing logged)";
    if (lines.size() > static_cast<std::size_t>(kMaxLogLines)) {
        lines.erase(lines.begin(), lines.end() - kMaxLogLines);
    }
    return joinedLines(lines, "\n");
}

std::string Diagnostics::report(const DeviceManager& devices,
                                const std::vector<std::string>& extras, const Sources& sources) {
    const double now = sources.clock.date();
    Lines lines;
    lines.emplace_back("Veldrin diagnostic report");
    lines.push_back("Created: " +
                    localTime(now, sources.clock.secondsFromUTC(now), TimeStyle::dateAndTime));
    lines.push_back("App: " + sources.appVersion.value_or("?") + " (build " +
                    sources.appBuild.value_or("?") + ")");
    lines.push_back("OS: " + sources.system.osVersion());
    lines.push_back("Computer: " + sources.system.hardwareModel());

    addSection(lines, "MIDI devices");
    lines.push_back(sources.midi.diagnosticReport());

    addSection(lines, "Controllers");
    for (const ControlEngine* engine : *devices.engines()) {
        describeEngine(lines, *engine, sources.clock);
    }

    addSection(lines, "Your device description files");
    describeDescriptionFiles(lines, sources);

    addSection(lines, "Integrations");
    describeIntegrations(lines, sources, extras);

    addSection(lines, "Recent log (15 minutes)");
    lines.push_back(recentLog(sources));

    std::string text = joinedLines(lines, "\n");
    redact(text, secretsOf(devices));
    return text;
}

}  // namespace veldrin
