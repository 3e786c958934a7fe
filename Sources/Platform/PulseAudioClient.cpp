#include "Platform/PulseAudioClient.h"

#include <pulse/pulseaudio.h>

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cmath>
#include <utility>

#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

std::map<std::string, std::string> propertiesOf(const pa_proplist* list) {
    std::map<std::string, std::string> properties;
    if (!list) return properties;
    void* state = nullptr;
    while (const char* key = pa_proplist_iterate(list, &state)) {
        if (const char* value = pa_proplist_gets(list, key)) properties[key] = value;
    }
    return properties;
}

double loudest(const pa_cvolume& volume) {
    return static_cast<double>(pa_cvolume_max(&volume)) / PA_VOLUME_NORM;
}

pa_volume_t toVolume(double volume) {
    const double raw = std::round(std::max(0.0, volume) * PA_VOLUME_NORM);
    return static_cast<pa_volume_t>(std::min(raw, static_cast<double>(PA_VOLUME_MAX)));
}

PulseAudioClient::Sink sinkFrom(const pa_sink_info& info) {
    PulseAudioClient::Sink sink;
    sink.index = info.index;
    sink.name = info.name ? info.name : "";
    sink.description = info.description ? info.description : "";
    sink.properties = propertiesOf(info.proplist);
    sink.isHardware = (info.flags & PA_SINK_HARDWARE) != 0;
    sink.channels = info.volume.channels;
    sink.volume = loudest(info.volume);
    sink.muted = info.mute != 0;
    return sink;
}

// What a synchronous query collects, and the loop to wake when it is complete.
template <typename T>
struct Query {
    pa_threaded_mainloop* loop;
    T result{};
};

void wake(pa_threaded_mainloop* loop) {
    pa_threaded_mainloop_signal(loop, 0);
}

// What a write whose connection ended before the server answered reports.
constexpr int kConnectionEnded = -PA_ERR_CONNECTIONTERMINATED;

void succeeded(pa_context*, int success, void* query) {
    auto* q = static_cast<Query<bool>*>(query);
    q->result = success != 0;
    wake(q->loop);
}

}  // namespace

// One asynchronous write or read, carried through PulseAudio's callbacks.
struct PulseAudioClient::Pending {
    PulseAudioClient* client;
    std::string name;
    std::optional<bool> mute;
    std::optional<double> volume;
    std::function<void(int)> written;
    std::function<void(std::optional<Sink>)> read;
    bool handled = false;
};

// The volume write of a `writeSink`, once the sink's channel count is known.
struct PulseAudioClient::Write {
    PulseAudioClient* client;
    std::function<void(int)> done;
};

PulseAudioClient::PulseAudioClient(Scheduler& scheduler, std::optional<std::string> server)
    : scheduler_(scheduler), server_(std::move(server)), poster_(std::make_unique<QObject>()) {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    if (pa_threaded_mainloop_start(loop_) >= 0 && connect()) {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state)) break;
            pa_threaded_mainloop_wait(loop_);
        }
    }
    pa_threaded_mainloop_unlock(loop_);
    isConnected_ = isConnected();
    if (isConnected_) {
        subscribe();
    } else if (context_) {
        scheduleRetry();
    }
}

PulseAudioClient::~PulseAudioClient() {
    retry_.cancel();
    if (!loop_) return;
    // PulseAudio's thread posts with the loop locked, so the lock keeps it from copying the
    // token while it goes; jobs already posted find it gone.
    pa_threaded_mainloop_lock(loop_);
    alive_.reset();
    closeContext();
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

// With the loop locked: a new context in place of the old one, on its way to the server;
// false when the attempt failed at once.
bool PulseAudioClient::connect() {
    closeContext();
    ++generation_;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Veldrin");
    if (!context_) return false;
    pa_context_set_state_callback(context_, stateChanged, this);
    return pa_context_connect(context_, server_ ? server_->c_str() : nullptr,
                              PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

// With the loop locked: ends the current context without hearing from it again. Its
// operations still under way are cancelled, which answers their requests.
void PulseAudioClient::closeContext() {
    if (!context_) return;
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

// With the loop locked, on PulseAudio's thread (or the main loop while connecting): wakes a
// waiting query, and tells the main loop once the context is ready or has failed.
void PulseAudioClient::stateChanged(pa_context* context, void* self) {
    auto* client = static_cast<PulseAudioClient*>(self);
    wake(client->loop_);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state)) return;  // still connecting
    const std::uint64_t generation = client->generation_;
    const bool ready = state == PA_CONTEXT_READY;
    client->post([client, generation, ready] { client->contextChanged(generation, ready); });
}

void PulseAudioClient::contextChanged(std::uint64_t generation, bool ready) {
    if (generation != generation_) return;  // about a context already replaced
    if (ready) {
        retryAfter_ = kFirstRetry;
        if (isConnected_) return;  // the first connection, waited for when made
        isConnected_ = true;
        const std::string defaultSink = subscribe();
        log_.notice("Connected to the sound server again");
        connectionChanged(true);
        announceEverythingChanged(defaultSink);
        return;
    }
    if (isConnected_) {
        isConnected_ = false;
        log_.notice("The connection to the sound server ended ({}); connecting again",
                    publicText(failure()));
        connectionChanged(false);
        announceEverythingChanged("");
    }
    if (!retry_) scheduleRetry();
}

void PulseAudioClient::scheduleRetry() {
    const double wait = retryAfter_;
    retryAfter_ = std::min(retryAfter_ * 2, kLongestRetry);
    retry_ = scheduler_.after(wait, [this] {
        pa_threaded_mainloop_lock(loop_);
        const bool connecting = connect();
        pa_threaded_mainloop_unlock(loop_);
        // An attempt under way reports its end through `contextChanged`.
        if (!connecting && !retry_) scheduleRetry();
    });
}

void PulseAudioClient::announceEverythingChanged(const std::string& defaultSink) {
    defaultSinkChanged(defaultSink);
    sinkInputsChanged();
}

bool PulseAudioClient::isConnected() const {
    if (!loop_ || !context_) return false;
    pa_threaded_mainloop_lock(loop_);
    const bool ready = pa_context_get_state(context_) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(loop_);
    return ready;
}

std::string PulseAudioClient::failure() const {
    if (!loop_ || !context_) return "PulseAudio's client couldn't be made";
    if (isConnected()) return "";
    pa_threaded_mainloop_lock(loop_);
    const std::string text = pa_strerror(pa_context_errno(context_));
    pa_threaded_mainloop_unlock(loop_);
    return text;
}

void PulseAudioClient::post(std::function<void()> job) {
    std::weak_ptr<bool> alive = alive_;
    QMetaObject::invokeMethod(
        poster_.get(),
        [alive, job = std::move(job)] {
            if (alive.lock()) job();
        },
        Qt::QueuedConnection);
}

// Waits, with the loop locked, until the operation ends or the connection fails.
bool PulseAudioClient::wait(pa_operation* operation) {
    if (!operation) return false;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
        if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
            pa_operation_cancel(operation);
            break;
        }
        pa_threaded_mainloop_wait(loop_);
    }
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

std::vector<PulseAudioClient::Sink> PulseAudioClient::sinks() {
    if (!isConnected()) return {};
    Query<std::vector<Sink>> query{loop_};
    pa_threaded_mainloop_lock(loop_);
    wait(pa_context_get_sink_info_list(
        context_,
        [](pa_context*, const pa_sink_info* info, int eol, void* q) {
            auto* into = static_cast<Query<std::vector<Sink>>*>(q);
            if (eol != 0) return wake(into->loop);
            if (info) into->result.push_back(sinkFrom(*info));
        },
        &query));
    pa_threaded_mainloop_unlock(loop_);
    return query.result;
}

std::optional<PulseAudioClient::Sink> PulseAudioClient::sink(const std::string& name) {
    if (!isConnected()) return std::nullopt;
    Query<std::optional<Sink>> query{loop_};
    pa_threaded_mainloop_lock(loop_);
    wait(pa_context_get_sink_info_by_name(
        context_, name.c_str(),
        [](pa_context*, const pa_sink_info* info, int eol, void* q) {
            auto* into = static_cast<Query<std::optional<Sink>>*>(q);
            if (eol != 0) return wake(into->loop);
            if (info) into->result = sinkFrom(*info);
        },
        &query));
    pa_threaded_mainloop_unlock(loop_);
    return query.result;
}

std::optional<std::string> PulseAudioClient::defaultSinkName() {
    if (!isConnected()) return std::nullopt;
    Query<std::optional<std::string>> query{loop_};
    pa_threaded_mainloop_lock(loop_);
    wait(pa_context_get_server_info(
        context_,
        [](pa_context*, const pa_server_info* info, void* q) {
            auto* into = static_cast<Query<std::optional<std::string>>*>(q);
            if (info && info->default_sink_name && *info->default_sink_name) {
                into->result = info->default_sink_name;
            }
            wake(into->loop);
        },
        &query));
    pa_threaded_mainloop_unlock(loop_);
    return query.result;
}

bool PulseAudioClient::setDefaultSink(const std::string& name) {
    if (!isConnected()) return false;
    Query<bool> query{loop_};
    pa_threaded_mainloop_lock(loop_);
    wait(pa_context_set_default_sink(context_, name.c_str(), succeeded, &query));
    pa_threaded_mainloop_unlock(loop_);
    return query.result;
}

std::vector<PulseAudioClient::SinkInput> PulseAudioClient::sinkInputs() {
    if (!isConnected()) return {};
    Query<std::vector<SinkInput>> query{loop_};
    pa_threaded_mainloop_lock(loop_);
    wait(pa_context_get_sink_input_info_list(
        context_,
        [](pa_context*, const pa_sink_input_info* info, int eol, void* q) {
            auto* into = static_cast<Query<std::vector<SinkInput>>*>(q);
            if (eol != 0) return wake(into->loop);
            if (!info) return;
            into->result.push_back(SinkInput{info->index, info->sink, propertiesOf(info->proplist),
                                             info->volume.channels, loudest(info->volume)});
        },
        &query));
    pa_threaded_mainloop_unlock(loop_);
    return query.result;
}

bool PulseAudioClient::setSinkInputVolume(std::uint32_t index, int channels, double volume) {
    if (!isConnected() || channels <= 0 || channels > static_cast<int>(PA_CHANNELS_MAX))
        return false;
    pa_cvolume levels;
    pa_cvolume_set(&levels, static_cast<unsigned>(channels), toVolume(volume));
    Query<bool> query{loop_};
    pa_threaded_mainloop_lock(loop_);
    wait(pa_context_set_sink_input_volume(context_, index, &levels, succeeded, &query));
    pa_threaded_mainloop_unlock(loop_);
    return query.result;
}

void PulseAudioClient::writeSink(const std::string& name, std::optional<bool> mute,
                                 std::optional<double> volume, std::function<void(int)> done) {
    auto* request = new Pending{this, name, mute, volume, std::move(done), nullptr};
    pa_threaded_mainloop_lock(loop_);
    // The sink's channel count is needed to set its volume, so its description comes first.
    pa_operation* operation =
        context_ ? pa_context_get_sink_info_by_name(context_, name.c_str(), sinkToWrite, request)
                 : nullptr;
    if (operation) {
        pa_operation_set_state_callback(operation, pendingCancelled, request);
        pa_operation_unref(operation);
    } else {
        post([done = std::move(request->written)] { done(kConnectionEnded); });
        delete request;
    }
    pa_threaded_mainloop_unlock(loop_);
}

// On PulseAudio's thread: the sink to write was described (or not found); writes its mute,
// then its volume.
void PulseAudioClient::sinkToWrite(pa_context* context, const pa_sink_info* info, int eol,
                                   void* p) {
    auto* pending = static_cast<Pending*>(p);
    if (pending->handled) {
        if (eol != 0) delete pending;
        return;
    }
    pending->handled = true;
    PulseAudioClient* client = pending->client;
    auto finish = [client, pending](int status) {
        client->post([done = std::move(pending->written), status] { done(status); });
    };
    if (!info) {
        finish(pending->volume ? -PA_ERR_NOENTITY : 0);
        if (eol != 0) delete pending;
        return;
    }
    if (pending->mute) {
        if (auto* op = pa_context_set_sink_mute_by_name(context, info->name, *pending->mute,
                                                        nullptr, nullptr))
            pa_operation_unref(op);
    }
    if (!pending->volume) {
        finish(0);
        return;
    }
    pa_cvolume levels;
    pa_cvolume_set(&levels, info->volume.channels, toVolume(*pending->volume));
    auto* write = new Write{client, std::move(pending->written)};
    pa_operation* op = pa_context_set_sink_volume_by_name(
        context, info->name, &levels,
        [](pa_context* c, int success, void* w) {
            auto* job = static_cast<Write*>(w);
            const int status = success ? 0 : -pa_context_errno(c);
            job->client->post([done = std::move(job->done), status] { done(status); });
            delete job;
        },
        write);
    if (op) {
        pa_operation_set_state_callback(op, writeCancelled, write);
        pa_operation_unref(op);
    } else {
        const int status = -pa_context_errno(context);
        client->post([done = std::move(write->done), status] { done(status); });
        delete write;
    }
}

void PulseAudioClient::readSink(const std::string& name,
                                std::function<void(std::optional<Sink>)> done) {
    auto* request = new Pending{this, name, std::nullopt, std::nullopt, nullptr, std::move(done)};
    pa_threaded_mainloop_lock(loop_);
    pa_operation* operation =
        context_ ? pa_context_get_sink_info_by_name(
                       context_, name.c_str(),
                       [](pa_context*, const pa_sink_info* info, int eol, void* p) {
                           auto* pending = static_cast<Pending*>(p);
                           if (!pending->handled) {
                               pending->handled = true;
                               std::optional<Sink> sink;
                               if (info) sink = sinkFrom(*info);
                               pending->client->post(
                                   [done = std::move(pending->read), sink] { done(sink); });
                           }
                           if (eol != 0) delete pending;
                       },
                       request)
                 : nullptr;
    if (operation) {
        pa_operation_set_state_callback(operation, pendingCancelled, request);
        pa_operation_unref(operation);
    } else {
        post([done = std::move(request->read)] { done(std::nullopt); });
        delete request;
    }
    pa_threaded_mainloop_unlock(loop_);
}

// With the loop locked: an operation ended. One cancelled (its connection ended) never calls
// its callback, so its request is answered here: a write with an error, a read with nothing.
void PulseAudioClient::pendingCancelled(pa_operation* operation, void* p) {
    if (pa_operation_get_state(operation) != PA_OPERATION_CANCELLED) return;
    auto* pending = static_cast<Pending*>(p);
    if (!pending->handled) {
        if (pending->written) {
            pending->client->post([done = std::move(pending->written)] { done(kConnectionEnded); });
        } else if (pending->read) {
            pending->client->post([done = std::move(pending->read)] { done(std::nullopt); });
        }
    }
    delete pending;
}

void PulseAudioClient::writeCancelled(pa_operation* operation, void* w) {
    if (pa_operation_get_state(operation) != PA_OPERATION_CANCELLED) return;
    auto* write = static_cast<Write*>(w);
    write->client->post([done = std::move(write->done)] { done(kConnectionEnded); });
    delete write;
}

std::string PulseAudioClient::subscribe() {
    const std::string defaultSink = defaultSinkName().value_or("");
    pa_threaded_mainloop_lock(loop_);
    lastDefaultSink_ = defaultSink;
    pa_context_set_subscribe_callback(context_, subscribed, this);
    const auto mask = static_cast<pa_subscription_mask_t>(
        PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SERVER);
    // Waited for, so no change made after this returns goes unreported.
    Query<bool> query{loop_};
    wait(pa_context_subscribe(context_, mask, succeeded, &query));
    pa_threaded_mainloop_unlock(loop_);
    return defaultSink;
}

// On PulseAudio's thread: turns the server's events into the client's signals.
void PulseAudioClient::subscribed(pa_context* context, pa_subscription_event_type_t event,
                                  std::uint32_t index, void* self) {
    auto* client = static_cast<PulseAudioClient*>(self);
    const int facility = event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const int type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    if (facility == PA_SUBSCRIPTION_EVENT_SINK_INPUT && type != PA_SUBSCRIPTION_EVENT_CHANGE) {
        client->post([client] { client->sinkInputsChanged(); });
    }
    if (facility == PA_SUBSCRIPTION_EVENT_SINK && type == PA_SUBSCRIPTION_EVENT_CHANGE) {
        if (auto* op = pa_context_get_sink_info_by_index(
                context, index,
                [](pa_context*, const pa_sink_info* info, int eol, void* c) {
                    if (eol != 0 || !info || !info->name) return;
                    auto* owner = static_cast<PulseAudioClient*>(c);
                    owner->post(
                        [owner, name = std::string(info->name)] { owner->sinkChanged(name); });
                },
                client))
            pa_operation_unref(op);
    }
    if (facility == PA_SUBSCRIPTION_EVENT_SERVER || facility == PA_SUBSCRIPTION_EVENT_SINK) {
        if (auto* op = pa_context_get_server_info(
                context,
                [](pa_context*, const pa_server_info* info, void* c) {
                    auto* owner = static_cast<PulseAudioClient*>(c);
                    const std::string name =
                        info && info->default_sink_name ? info->default_sink_name : "";
                    if (name == owner->lastDefaultSink_) return;
                    owner->lastDefaultSink_ = name;
                    owner->post([owner, name] { owner->defaultSinkChanged(name); });
                },
                client))
            pa_operation_unref(op);
    }
}

}  // namespace veldrin
