#pragma once

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>
#include <sys/types.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace veldrin::test {

// A PulseAudio daemon of the test's own, with two null sinks ("alpha" described as "Alpha",
// "beta" as "Beta") on a socket in a temporary folder, started in the constructor and ended in
// the destructor. Nothing of the machine's own sound server is touched.
class PrivatePulseAudio {
  public:
    PrivatePulseAudio() {
        program_ = QStandardPaths::findExecutable("pulseaudio");
        if (program_.isEmpty()) {
            problem_ = "pulseaudio is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        const QString runtime = dir_.path() + "/runtime";
        // The daemon wants a runtime folder of its user's alone.
        QDir().mkpath(runtime);
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        socket_ = dir_.path() + "/pulse.socket";
        server_ = "unix:" + socket_.toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", dir_.path());
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("XDG_CONFIG_HOME", dir_.path() + "/config");
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        daemon_.setProcessEnvironment(environment);
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        start();
    }
    ~PrivatePulseAudio() { stop(); }
    PrivatePulseAudio(const PrivatePulseAudio&) = delete;
    PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;

    bool isRunning() const { return problem_.empty(); }
    // Why the daemon isn't running.
    const std::string& problem() const { return problem_; }
    // The server name clients connect to.
    const std::string& server() const { return server_; }

    // Starts the daemon, or a new one on the same socket after `stop` or `crash`; returns once
    // a client can connect (some tens of milliseconds), false when it doesn't start.
    bool start() {
        if (program_.isEmpty() || daemon_.state() != QProcess::NotRunning) return isRunning();
        daemon_.start(
            program_,
            {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
             "--high-priority=no", "--disable-shm=yes", "--log-target=stderr", "-L",
             "module-native-protocol-unix auth-anonymous=1 socket=" + socket_, "-L",
             "module-null-sink sink_name=alpha "
             "sink_properties=device.description=Alpha",
             "-L",
             "module-null-sink sink_name=beta "
             "sink_properties=device.description=Beta"});
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kPatienceMilliseconds &&
               daemon_.state() != QProcess::NotRunning) {
            if (withClient([](pa_mainloop*, pa_context*) { return true; })) {
                problem_.clear();
                return true;
            }
            QThread::msleep(20);
        }
        problem_ = "the private pulseaudio daemon didn't start: " +
                   daemon_.readAll().right(400).toStdString();
        stop();
        return false;
    }

    // A null sink that has idled renders ahead in blocks of two seconds, so sound played into
    // it would reach its monitor only at the next block. Suspending and resuming the sink
    // restarts its timing at the latency its streams ask for.
    bool restartTiming(const std::string& sink) const {
        return withClient([&](pa_mainloop* loop, pa_context* context) {
            for (int suspend : {1, 0}) {
                pa_operation* operation = pa_context_suspend_sink_by_name(
                    context, sink.c_str(), suspend, nullptr, nullptr);
                if (!operation) return false;
                while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) {
                    pa_mainloop_iterate(loop, 1, nullptr);
                }
                pa_operation_unref(operation);
            }
            return true;
        });
    }

    // Ends the daemon as the sound server ends on an upgrade or a logout.
    void stop() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(kPatienceMilliseconds)) {
            daemon_.kill();
            daemon_.waitForFinished(kPatienceMilliseconds);
        }
    }
    // Ends the daemon at once, as a crash would, even while it is frozen.
    void crash() {
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.kill();
        daemon_.waitForFinished(kPatienceMilliseconds);
    }
    // Stops the daemon where it is: its clients stay connected, but it answers none of them.
    // Returns once the system reports it stopped.
    bool freeze() {
        const qint64 pid = daemon_.processId();
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGSTOP) != 0) return false;
        QElapsedTimer waited;
        waited.start();
        QFile stat(QString("/proc/%1/stat").arg(pid));
        while (waited.elapsed() < kPatienceMilliseconds) {
            if (!stat.open(QIODevice::ReadOnly)) return false;
            const QByteArray line = stat.readAll();
            stat.close();
            if (line.mid(line.lastIndexOf(')') + 2, 1) == "T") return true;
            QThread::msleep(1);
        }
        return false;
    }

  private:
    // Each wait ends as soon as the daemon is done; the limit only ends a hung daemon.
    static constexpr int kPatienceMilliseconds = 20000;

    // Runs `use` with a client of its own once it is connected; false when it cannot connect
    // or `use` fails.
    template <typename Use>
    bool withClient(Use use) const {
        pa_mainloop* loop = pa_mainloop_new();
        pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Veldrin tests");
        bool done = false;
        if (pa_context_connect(context, server_.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            while (pa_context_get_state(context) != PA_CONTEXT_READY &&
                   PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
                pa_mainloop_iterate(loop, 1, nullptr);
            }
            done = pa_context_get_state(context) == PA_CONTEXT_READY && use(loop, context);
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
        pa_mainloop_free(loop);
        return done;
    }

    QTemporaryDir dir_;
    QString program_;
    QString socket_;
    QProcess daemon_;
    std::string server_;
    std::string problem_;
};

// A sine tone played into one sink from a thread of its own until the object ends: a playback
// stream of this program, at the given peak amplitude.
class Tone {
  public:
    Tone(const std::string& server, const std::string& sink, float amplitude) {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, 44100, 2};
        // A short buffer, so the tone is heard at once rather than after the server's default
        // of seconds.
        pa_buffer_attr buffer{};
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(30000, &spec));
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        int error = 0;
        stream_ = pa_simple_new(server.c_str(), "Veldrin tests", PA_STREAM_PLAYBACK, sink.c_str(),
                                "tone", &spec, nullptr, &buffer, &error);
        if (!stream_) return;
        player_ = std::thread([this, amplitude] {
            std::vector<float> block(2 * 441);  // 10 ms
            std::size_t frame = 0;
            while (!stopped_) {
                for (std::size_t i = 0; i < block.size() / 2; ++i, ++frame) {
                    const float sample =
                        amplitude *
                        static_cast<float>(std::sin(2 * M_PI * 440.0 * frame / 44100.0));
                    block[2 * i] = sample;
                    block[2 * i + 1] = sample;
                }
                int ignored = 0;
                if (pa_simple_write(stream_, block.data(), block.size() * sizeof(float), &ignored) <
                    0) {
                    break;
                }
            }
        });
    }
    ~Tone() {
        stopped_ = true;
        if (player_.joinable()) player_.join();
        if (stream_) pa_simple_free(stream_);
    }
    Tone(const Tone&) = delete;
    Tone& operator=(const Tone&) = delete;

    bool isPlaying() const { return stream_ != nullptr; }

  private:
    pa_simple* stream_ = nullptr;
    std::atomic<bool> stopped_{false};
    std::thread player_;
};

}  // namespace veldrin::test
