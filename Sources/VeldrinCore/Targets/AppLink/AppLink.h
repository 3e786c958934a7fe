#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Conduo/ConduoConsumer.h"
#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/AppLink/AppLinkMeters.h"

namespace veldrin {

// The engine's one consumer of other apps' controls: every app that ever offered controls
// (connected now or remembered from earlier runs) with those controls, the remembered apps
// kept in the user defaults, and the apps' meters fed to whoever subscribes at a steady 20 Hz.
class AppLink : public AppLinkMeters {
  public:
    enum class Kind { level, steps, toggle, button, meter };

    struct Control {
        std::string id;
        std::string name;
        Kind kind = Kind::button;
        std::optional<double> value{};
        std::optional<std::string> text{};
        std::optional<bool> on{};
        std::optional<std::string> group{};
        std::optional<int> channels{};
        bool readOnly = false;

        bool turns() const { return kind == Kind::level || kind == Kind::steps; }
        bool isTurnable() const { return turns() && !readOnly; }
        // The control without its value, text and on/off state.
        Control definition() const;
        bool operator==(const Control&) const = default;
    };

    struct App {
        std::string id;
        std::string name;
        std::vector<Control> controls;
        bool isConnected = false;

        const Control* control(const std::string& controlID) const;
        bool operator==(const App&) const = default;
    };

    struct Services {
        conduo::ConduoConsumer::Services consumer;
        KeyValueStore& defaults;
    };

    static constexpr const char* kAppsKey = "VeldrinCore.appLink.apps";
    static constexpr double kMeterTickSeconds = 0.05;
    // How far a shown meter falls per tick at most.
    static constexpr double kMeterFallPerTick = 0.06;
    static constexpr std::size_t kMaxRemembered = 64;

    // `appIdentifier`, `version`: this app's identity towards the apps it links to.
    AppLink(Services services, const std::string& appIdentifier,
            const std::optional<std::string>& version);

    // Starts finding apps: listens for their announcements and asks running ones to announce.
    void start();

    // Every known app by identifier.
    const Published<std::map<std::string, App>>& apps() const { return apps_; }
    const App* app(const std::string& id) const;
    conduo::ConduoConsumer& consumer() { return consumer_; }

    // The apps in the order every list of them shows: by name, ignoring case as the user's
    // language does and reading digits one by one ("App 10" before "App 9"); apps with equal
    // names keep the order of `apps`.
    static std::vector<const App*> byName(const std::map<std::string, App>& apps);

    // Removes a remembered app (a connected one comes back with its next change).
    void forget(const std::string& id);

    // Change observers: called after every change of the apps or their controls, until the
    // connection is destroyed.
    [[nodiscard]] Connection observe(std::function<void()> observer);

    // AppLinkMeters.
    bool offersMeter(const std::string& app, const std::string& control) const override;
    [[nodiscard]] Connection subscribeMeter(const std::string& source, Handler handler) override;

    // A meter source id "link:<app>/<control>" split at the first slash after the app.
    static std::optional<std::pair<std::string, std::string>> parse(const std::string& source);
    static std::string source(const std::string& app, const std::string& control);

  private:
    struct Meter {
        std::map<Uuid, Handler> handlers;
        std::optional<std::pair<double, double>> peaks;  // dB
        std::pair<double, double> shown{0, 0};           // 0…1
    };

    void changed(const conduo::ConduoConsumer::Provider& provider);
    void record(const std::vector<double>& levels, const std::string& app,
                const std::string& control);
    void save();
    void trimRemembered();
    void metersMayHaveChanged(const std::string& app);
    void notify();
    void updateMeterTimer();
    void meterTick();
    void load();
    Uuid nextToken();
    void removeObserver(const Uuid& id);
    void unsubscribeMeter(const Uuid& token);
    static std::vector<std::string> meterIDs(const App& app);
    static conduo::ConduoConsumer::Provider provider(const App& app);

    Services services_;
    Published<std::map<std::string, App>> apps_;
    conduo::ConduoConsumer consumer_;
    std::map<std::string, Meter> meters_;
    Task meterTimer_;
    std::map<std::string, std::vector<std::string>> meterIDs_;
    std::map<Uuid, std::function<void()>> observers_;
    std::uint64_t nextToken_ = 0;
    Logger log_{"VeldrinCore", "applink"};
    ConnectionMaker connections_;
};

template <>
struct EnumTable<AppLink::Kind> {
    static constexpr std::array<EnumEntry<AppLink::Kind>, 5> entries{{
        {AppLink::Kind::level, "level", "Level"},
        {AppLink::Kind::steps, "steps", "Steps"},
        {AppLink::Kind::toggle, "toggle", "Toggle"},
        {AppLink::Kind::button, "button", "Button"},
        {AppLink::Kind::meter, "meter", "Meter"},
    }};
};

// The saved form: value, text and on/off are never written; reading is lenient per control.
template <>
struct JsonCoding<AppLink::Control> {
    static Json encode(const AppLink::Control& control);
    static AppLink::Control decode(const Json& json, const std::string& path);
};
template <>
struct JsonCoding<AppLink::App> {
    static Json encode(const AppLink::App& app);
    static AppLink::App decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
