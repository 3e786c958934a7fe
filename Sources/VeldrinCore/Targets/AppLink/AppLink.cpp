#include "VeldrinCore/Targets/AppLink/AppLink.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

constexpr const char* kSourcePrefix = "link:";
constexpr const char* kDisplayName = "Veldrin";

// A level in dB as a meter position: −60 dB and below is 0, 0 dB and above is 1.
double meterPosition(double decibels) {
    return std::clamp((decibels + 60) / 60, 0.0, 1.0);
}

// The provider's controls as the app link keeps them; unknown kinds are left out.
std::vector<AppLink::Control> converted(const std::vector<conduo::Control>& controls) {
    std::vector<AppLink::Control> result;
    for (const conduo::Control& given : controls) {
        const auto kind = fromRawValue<AppLink::Kind>(given.kind.rawValue());
        if (!kind) continue;
        AppLink::Control control;
        control.id = given.id;
        control.name = given.name;
        control.kind = *kind;
        if (*kind == AppLink::Kind::level) control.value = given.value;
        control.text = given.text;
        control.on = given.on;
        control.group = given.group;
        if (*kind == AppLink::Kind::meter) control.channels = given.channels.value_or(1);
        // Only levels and steps turn; a read-only steps control must not look turnable.
        control.readOnly =
            (*kind == AppLink::Kind::level || *kind == AppLink::Kind::steps) && given.readOnly;
        result.push_back(std::move(control));
    }
    return result;
}

std::vector<AppLink::Control> definitions(const std::vector<AppLink::Control>& controls) {
    std::vector<AppLink::Control> bare;
    bare.reserve(controls.size());
    for (const auto& control : controls) bare.push_back(control.definition());
    return bare;
}

}  // namespace

AppLink::Control AppLink::Control::definition() const {
    Control bare = *this;
    bare.value.reset();
    bare.text.reset();
    bare.on.reset();
    return bare;
}

const AppLink::Control* AppLink::App::control(const std::string& controlID) const {
    const auto found = std::find_if(controls.begin(), controls.end(), [&](const Control& control) {
        return control.id == controlID;
    });
    return found == controls.end() ? nullptr : &*found;
}

AppLink::AppLink(Services services, const std::string& appIdentifier,
                 const std::optional<std::string>& version)
    : services_(services),
      consumer_(services.consumer, appIdentifier, kDisplayName, version,
                conduo::Discovery::standard()) {
    load();
    consumer_.onChange = [this](const conduo::ConduoConsumer::Provider& provider) {
        changed(provider);
    };
    consumer_.onMeter = [this](const std::string& app, const std::string& control,
                               const std::vector<double>& levels) { record(levels, app, control); };
    consumer_.onError = [this](const std::string& app, const std::string& message) {
        // What another app says may carry its user's data: kept out of the public log.
        log_.info("{} says: {}", privateText(app), privateText(message));
    };
}

void AppLink::load() {
    const auto stored = services_.defaults.documentValue(kAppsKey);
    if (!stored) return;
    const Json json = parseJson(*stored);
    if (json.is_discarded() || !json.is_object()) return;
    std::map<std::string, App> loaded;
    try {
        for (const auto& [key, value] : json.items()) {
            App app = fromJson<App>(value, key);
            app.isConnected = false;
            loaded.emplace(key, std::move(app));
        }
    } catch (const DecodingError&) {
        return;
    }
    std::vector<conduo::ConduoConsumer::Provider> remembered;
    for (const auto& [id, app] : loaded) {
        meterIDs_[id] = meterIDs(app);
        remembered.push_back(provider(app));
    }
    apps_ = std::move(loaded);
    consumer_.remember(remembered);
}

void AppLink::start() {
    consumer_.start();
}

const AppLink::App* AppLink::app(const std::string& id) const {
    const auto found = apps_->find(id);
    return found == apps_->end() ? nullptr : &found->second;
}

std::vector<const AppLink::App*> AppLink::byName(const std::map<std::string, App>& apps) {
    std::vector<const App*> order;
    for (const auto& [id, app] : apps) order.push_back(&app);
    std::stable_sort(order.begin(), order.end(), [](const App* a, const App* b) {
        return text::localizedCaseInsensitiveCompare(a->name, b->name) < 0;
    });
    return order;
}

void AppLink::changed(const conduo::ConduoConsumer::Provider& provider) {
    const App* known = app(provider.app);
    if (!provider.isConnected) {
        if (!known || !known->isConnected) return;
        apps_.modify([&](auto& apps) { apps[provider.app].isConnected = false; });
        log_.info("{} disconnected", publicText(provider.app));
        notify();
        return;
    }
    const bool wasConnected = known && known->isConnected;
    const std::vector<Control> oldControls = known ? known->controls : std::vector<Control>{};
    App updated{known ? known->id : provider.app, provider.name, converted(provider.controls),
                true};
    const bool sameShape = definitions(oldControls) == definitions(updated.controls);
    apps_.modify([&](auto& apps) { apps[provider.app] = updated; });
    if (wasConnected) {
        if (sameShape) {
            notify();
            return;
        }
    } else {
        log_.info("{} connected", publicText(provider.app));
        trimRemembered();
    }
    save();
    metersMayHaveChanged(provider.app);
    notify();
}

void AppLink::trimRemembered() {
    while (apps_->size() > kMaxRemembered) {
        const auto& apps = *apps_;
        const auto idle = std::find_if(apps.begin(), apps.end(),
                                       [](const auto& entry) { return !entry.second.isConnected; });
        if (idle == apps.end()) return;
        const std::string id = idle->first;
        apps_.modify([&](auto& all) { all.erase(id); });
        meterIDs_.erase(id);
        consumer_.forget(id);
    }
}

void AppLink::save() {
    Json json = Json::object();
    for (const auto& [id, app] : *apps_) {
        App saved = app;
        saved.isConnected = false;
        saved.controls = definitions(app.controls);
        json[id] = toJson(saved);
    }
    services_.defaults.setString(kAppsKey, json.dump());
}

void AppLink::forget(const std::string& id) {
    apps_.modify([&](auto& apps) { apps.erase(id); });
    consumer_.forget(id);
    save();
    metersMayHaveChanged(id);
    notify();
}

void AppLink::metersMayHaveChanged(const std::string& id) {
    const App* known = app(id);
    std::vector<std::string> now = known ? meterIDs(*known) : std::vector<std::string>{};
    const auto stored = meterIDs_.find(id);
    const std::vector<std::string> before =
        stored == meterIDs_.end() ? std::vector<std::string>{} : stored->second;
    if (now == before) return;
    meterIDs_[id] = std::move(now);
    metersChanged.notify();
}

std::vector<std::string> AppLink::meterIDs(const App& app) {
    std::vector<std::string> ids;
    for (const auto& control : app.controls) {
        if (control.kind == Kind::meter) ids.push_back(control.id);
    }
    return ids;
}

conduo::ConduoConsumer::Provider AppLink::provider(const App& app) {
    conduo::ConduoConsumer::Provider record;
    record.app = app.id;
    record.name = app.name;
    for (const auto& control : app.controls) {
        record.controls.push_back(conduo::Control::make(
            control.id, control.name, conduo::Control::Kind(std::string(rawValue(control.kind))),
            std::nullopt, std::nullopt, std::nullopt, control.group, control.channels,
            control.readOnly));
    }
    return record;
}

Uuid AppLink::nextToken() {
    // Tokens only need to differ within this run.
    Uuid::Bytes bytes{};
    std::uint64_t count = ++nextToken_;
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[15 - i] = static_cast<std::uint8_t>(count & 0xFF);
        count >>= 8;
    }
    return Uuid(bytes);
}

Connection AppLink::observe(std::function<void()> observer) {
    const Uuid id = nextToken();
    observers_.emplace(id, std::move(observer));
    return connections_.make([this, id] { removeObserver(id); });
}

void AppLink::removeObserver(const Uuid& id) {
    observers_.erase(id);
}

void AppLink::notify() {
    // Observers may add or remove observers while being told.
    const auto ids = [this] {
        std::vector<Uuid> all;
        for (const auto& [id, observer] : observers_) all.push_back(id);
        return all;
    }();
    for (const Uuid& id : ids) {
        const auto found = observers_.find(id);
        if (found == observers_.end()) continue;
        auto observer = found->second;
        observer();
    }
}

bool AppLink::offersMeter(const std::string& appID, const std::string& controlID) const {
    const App* known = app(appID);
    const Control* control = known ? known->control(controlID) : nullptr;
    return control && control->kind == Kind::meter;
}

std::optional<std::pair<std::string, std::string>> AppLink::parse(const std::string& source) {
    const std::string_view prefix = kSourcePrefix;
    if (source.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::string rest = source.substr(prefix.size());
    const auto slash = rest.find('/');
    if (rest.empty() || slash == std::string::npos) return std::nullopt;
    return std::pair{rest.substr(0, slash), rest.substr(slash + 1)};
}

std::string AppLink::source(const std::string& appID, const std::string& controlID) {
    return kSourcePrefix + appID + "/" + controlID;
}

Connection AppLink::subscribeMeter(const std::string& sourceID, Handler handler) {
    const Uuid token = nextToken();
    auto [meter, isNew] = meters_.try_emplace(sourceID);
    meter->second.handlers.emplace(token, std::move(handler));
    if (isNew) {
        if (auto parsed = parse(sourceID))
            consumer_.watchMeter(parsed->first, parsed->second, true);
    }
    updateMeterTimer();
    return connections_.make([this, token] { unsubscribeMeter(token); });
}

void AppLink::unsubscribeMeter(const Uuid& token) {
    for (auto meter = meters_.begin(); meter != meters_.end(); ++meter) {
        if (meter->second.handlers.erase(token) == 0) continue;
        if (meter->second.handlers.empty()) {
            const std::string sourceID = meter->first;
            meters_.erase(meter);
            if (auto parsed = parse(sourceID)) {
                consumer_.watchMeter(parsed->first, parsed->second, false);
            }
        }
        break;
    }
    updateMeterTimer();
}

void AppLink::record(const std::vector<double>& levels, const std::string& appID,
                     const std::string& controlID) {
    if (levels.empty()) return;
    const auto meter = meters_.find(source(appID, controlID));
    if (meter == meters_.end()) return;
    const App* known = app(appID);
    const Control* control = known ? known->control(controlID) : nullptr;
    const double left = levels[0];
    const double right = levels.size() >= 2 && control && control->channels == 2 ? levels[1] : left;
    auto& peaks = meter->second.peaks;
    if (!peaks) {
        peaks = std::pair{left, right};
    } else {
        peaks->first = std::max(peaks->first, left);
        peaks->second = std::max(peaks->second, right);
    }
}

void AppLink::updateMeterTimer() {
    if (meters_.empty()) {
        meterTimer_.cancel();
    } else if (!meterTimer_) {
        meterTimer_ =
            services_.consumer.scheduler.every(kMeterTickSeconds, [this] { meterTick(); });
    }
}

void AppLink::meterTick() {
    // Handlers may subscribe or unsubscribe: walk the source ids, then look each one up.
    std::vector<std::string> sources;
    for (const auto& [id, meter] : meters_) sources.push_back(id);
    for (const std::string& sourceID : sources) {
        auto meter = meters_.find(sourceID);
        if (meter == meters_.end()) continue;
        Meter& state = meter->second;
        const auto target = state.peaks ? std::pair{meterPosition(state.peaks->first),
                                                    meterPosition(state.peaks->second)}
                                        : std::pair{0.0, 0.0};
        state.shown = {std::max(target.first, state.shown.first - kMeterFallPerTick),
                       std::max(target.second, state.shown.second - kMeterFallPerTick)};
        state.peaks.reset();
        const auto shown = state.shown;
        std::vector<Handler> handlers;
        for (const auto& [token, handler] : state.handlers) handlers.push_back(handler);
        for (const Handler& handler : handlers) handler(shown.first, shown.second);
    }
}

Json JsonCoding<AppLink::Control>::encode(const AppLink::Control& control) {
    return JsonObjectWriter()
        .set("id", control.id)
        .set("name", control.name)
        .set("kind", std::string(rawValue(control.kind)))
        .set("readOnly", control.readOnly)
        .set("group", control.group)
        .set("channels", control.channels)
        .take();
}

AppLink::Control JsonCoding<AppLink::Control>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    AppLink::Control control;
    control.id = reader.required<std::string>("id");
    control.name = reader.lenient<std::string>("name", control.id);
    // A remembered control whose kind is missing or unknown is read as a level. (The
    // protocol's own stored controls default to a button; this list is the app's own.)
    control.kind = reader.lenient<AppLink::Kind>("kind", AppLink::Kind::level);
    control.readOnly = reader.lenient<bool>("readOnly", false);
    control.group = reader.lenientOptional<std::string>("group", std::nullopt);
    control.channels = reader.lenientOptional<int>("channels", std::nullopt);
    return control;
}

Json JsonCoding<AppLink::App>::encode(const AppLink::App& app) {
    return JsonObjectWriter()
        .set("id", app.id)
        .set("name", app.name)
        .set("controls", app.controls)
        .set("isConnected", app.isConnected)
        .take();
}

AppLink::App JsonCoding<AppLink::App>::decode(const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    AppLink::App app;
    app.id = reader.required<std::string>("id");
    app.name = reader.required<std::string>("name");
    app.controls = reader.required<std::vector<AppLink::Control>>("controls");
    app.isConnected = reader.required<bool>("isConnected");
    return app;
}

}  // namespace veldrin
