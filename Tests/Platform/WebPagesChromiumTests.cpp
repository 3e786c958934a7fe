// The built-in pages in a real browser: headless Chromium, driven over its DevTools protocol,
// against the web server on libmicrohttpd over a Twister on a recording driver and the real
// web controller. Each wait is for a state of the page or the app, never for a fixed time.
// Pictures of the pages are written to build/web-snapshots for a look by eye.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "Platform/MicroHttpdListener.h"
#include "Platform/QtScheduler.h"
#include "SpinEventLoop.h"

// The core's headers use names that Qt's keywords take (a controller event's `slots`).
#undef slots
#undef signals
#undef emit

#include "Support/FakeFileSystem.h"
#include "Support/FakeMeterSources.h"
#include "Support/FakeMidiSystem.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Support/RecordingDriver.h"
#include "Support/RecordingTargetFactory.h"
#include "Support/SequentialRandomSource.h"
#include "Support/WebControllersRig.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Drivers/WebController/WebControllerDriver.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineBanks.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Web/WebServer.h"

namespace veldrin::test::web_pages_chromium_tests {
namespace {

// One page of the browser over its DevTools socket, and the calls the tests make on it.
class DevToolsPage {
  public:
    DevToolsPage() {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains("id")) replies_[message["id"].toInt()] = message;
        });
    }
    virtual ~DevToolsPage() { socket_.close(); }

    bool attach(const QString& debuggerAddress) {
        socket_.open(QUrl(debuggerAddress));
        return spinUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }

    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        const int id = nextID_++;
        const QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
        socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
        spinUntil([&] { return replies_.contains(id); });
        const QJsonObject reply = replies_[id];
        replies_.erase(id);
        return reply["result"].toObject();
    }

    QJsonValue evaluate(const QString& expression) {
        const QJsonObject result =
            call("Runtime.evaluate",
                 {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
        return result["result"].toObject()["value"];
    }

    // Waits until `expression` is true in the page.
    bool waitFor(const QString& expression, int milliseconds = 20000) {
        return spinUntil([&] { return evaluate(expression).toBool(); }, milliseconds);
    }

    bool open(const QString& url) {
        call("Page.navigate", {{"url", url}});
        return waitFor(
            QString("location.href === '%1' && document.readyState === 'complete'").arg(url));
    }

    // Presses the mouse on the middle of the element `selector` picks, or lets it go.
    void mouse(const QString& selector, bool pressed) {
        const QJsonObject box =
            evaluate(QString("(() => { const r = document.querySelector('%1')"
                             ".getBoundingClientRect(); return {x: r.x + r.width / 2, "
                             "y: r.y + r.height / 2}; })()")
                         .arg(selector))
                .toObject();
        call("Input.dispatchMouseEvent", {{"type", pressed ? "mousePressed" : "mouseReleased"},
                                          {"x", box["x"]},
                                          {"y", box["y"]},
                                          {"button", "left"},
                                          {"clickCount", 1}});
    }

    // A PNG of the page; `transparent` keeps an unpainted background clear.
    void picture(const QString& name, bool transparent = false) {
        if (transparent) {
            call("Emulation.setDefaultBackgroundColorOverride",
                 {{"color", QJsonObject{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}}}});
        }
        const QJsonObject shot = call("Page.captureScreenshot", {{"format", "png"}});
        if (transparent) call("Emulation.setDefaultBackgroundColorOverride");
        QDir().mkpath("web-snapshots");
        QFile file("web-snapshots/" + name + ".png");
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray::fromBase64(shot["data"].toString().toLatin1()));
        }
    }

    // Runs `before` ahead of the scripts of every page this tab loads from now on (empty:
    // no longer).
    void runBeforePages(const QString& before) {
        if (!beforeID_.isEmpty()) {
            call("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", beforeID_}});
        }
        beforeID_.clear();
        if (before.isEmpty()) return;
        call("Page.enable");
        beforeID_ =
            call("Page.addScriptToEvaluateOnNewDocument", {{"source", before}})["identifier"]
                .toString();
    }

    QString targetID;  // of a tab `Chromium::newPage` opened

  private:
    QWebSocket socket_;
    QString beforeID_;
    int nextID_ = 1;
    std::map<int, QJsonObject> replies_;
};

// Headless Chromium with its first page, which the calls of `DevToolsPage` drive; more pages
// (tabs of the same browser) open with `newPage`.
class Chromium : public DevToolsPage {
  public:
    bool start() {
        const QString program = QStandardPaths::findExecutable("chromium");
        if (program.isEmpty() || !profile_.isValid()) return false;
        // Without the back-forward cache: this one tab goes from test to test, and a page of
        // the last test held in the cache (frozen, as is a shared worker all of whose pages
        // are) would keep that worker's stream open.
        QStringList arguments{
            "--headless=new",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-features=Translate,MediaRouter,OptimizationHints,BackForwardCache",
            "--remote-debugging-port=0",
            "--window-size=1000,700",
            "--user-data-dir=" + profile_.path(),
            "about:blank"};
        // Chromium's sandbox refuses to run as root.
        if (::geteuid() == 0) arguments.prepend("--no-sandbox");
        // Its own log (no session bus here, and so on) is not the test's.
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(program, arguments);
        if (!process_.waitForStarted(10000)) return false;

        // Chromium writes its DevTools port to this file once it listens.
        const QString portFile = profile_.filePath("DevToolsActivePort");
        if (!spinUntil([&] {
                QFile file(portFile);
                if (!file.open(QIODevice::ReadOnly)) return false;
                port_ = QString::fromUtf8(file.readLine()).trimmed().toInt();
                return port_ > 0;
            })) {
            return false;
        }
        const QString pageSocket = pageDebuggerAddress();
        return !pageSocket.isEmpty() && attach(pageSocket);
    }

    ~Chromium() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
        // Chromium's helper processes may still write to the profile for a moment.
        profile_.setAutoRemove(false);
        const std::filesystem::path profile = profile_.path().toStdString();
        spinUntil(
            [&] {
                std::error_code ignored;
                std::filesystem::remove_all(profile, ignored);
                return !std::filesystem::exists(profile, ignored);
            },
            5000);
    }

    // A new tab of this browser showing `url` once it has loaded, with `before` run in it
    // before the page's own scripts; null when none opened.
    std::unique_ptr<DevToolsPage> newPage(const QString& url, const QString& before = {}) {
        const QJsonObject target = devTools("PUT", "/json/new?about:blank").object();
        auto page = std::make_unique<DevToolsPage>();
        if (!page->attach(target["webSocketDebuggerUrl"].toString())) return nullptr;
        page->targetID = target["id"].toString();
        tabs_.push_back(page->targetID);
        page->call("Page.enable");
        if (!before.isEmpty()) {
            page->call("Page.addScriptToEvaluateOnNewDocument", {{"source", before}});
        }
        if (!page->open(url)) return nullptr;
        return page;
    }

    // Closes one tab `newPage` opened, as its user would.
    void closeTab(const DevToolsPage& page) {
        devTools("GET", "/json/close/" + page.targetID);
        std::erase(tabs_, page.targetID);
    }

    // Closes the tabs `newPage` opened.
    void closeTabs() {
        for (const QString& id : tabs_) devTools("GET", "/json/close/" + id);
        tabs_.clear();
    }

  private:
    QJsonDocument devTools(const QByteArray& verb, const QString& path) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.sendCustomRequest(
            QNetworkRequest(QUrl(QString("http://127.0.0.1:%1%2").arg(port_).arg(path))), verb);
        spinUntil([&] { return reply->isFinished(); });
        const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        return answer;
    }

    QString pageDebuggerAddress() {
        QString address;
        spinUntil([&] {
            for (const QJsonValue target : devTools("GET", "/json/list").array()) {
                if (target["type"].toString() == "page") {
                    address = target["webSocketDebuggerUrl"].toString();
                }
            }
            return !address.isEmpty();
        });
        return address;
    }

    QTemporaryDir profile_;
    QProcess process_;
    int port_ = 0;
    std::vector<QString> tabs_;
};

// The app's side: a Twister on a recording driver, the web controller, and the web server on
// libmicrohttpd, all on the real event loop.
struct App : WebControllersRig<QtScheduler> {
    MicroHttpdListener listener;
    std::unique_ptr<WebServer> server;
    std::vector<std::pair<std::string, std::int64_t>> edits;

    App() {
        defaults.setBool(WebServer::kEnabledKey, true);
        makeControllers();
        twisterDriver().send(
            ControllerEvent::ConnectionChanged{MIDIConnectionState::connected("a", "b")});
        startServer(0);  // the system's choice of port, so parallel runs never meet
    }

    // Starts the web server as the app does, with a new page token.
    void startServer(int port) {
        WebServer::Services web{defaults, secrets, scheduler, scheduler, random, listener};
        web.port = port;
        server = std::make_unique<WebServer>(*devices, web);
        server->onEditOnMac = [this](ControlEngine& engine, std::int64_t slot) {
            edits.emplace_back(engine.layout().shortName, slot);
        };
    }

    // Assigns a control and waits for its target to be built.
    std::shared_ptr<RecordingTarget> assign(ControlEngine& e, int id, const std::string& name) {
        e.modifyConfig([&](AppConfig& config) {
            EncoderMapping mapping = config.mapping(id);
            mapping.kind = TargetKind::systemVolume;
            mapping.name = name;
            config.setMapping(mapping);
        });
        std::shared_ptr<RecordingTarget> target;
        spinUntil([&] {
            for (const auto& built : targets.built) {
                if (built.id == id && built.kind == TargetKind::systemVolume) {
                    target = std::dynamic_pointer_cast<RecordingTarget>(built.target);
                }
            }
            return target != nullptr;
        });
        return target;
    }

    QString url(const QString& path) const {
        return QString("http://localhost:%1%2").arg(server->port()).arg(path);
    }
};

class WebPagesInChromium : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        browser = new Chromium;
        if (!browser->start()) {
            delete browser;
            browser = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete browser;
        browser = nullptr;
    }
    void SetUp() override {
        if (!browser) GTEST_SKIP() << "no headless Chromium on this machine";
        ASSERT_FALSE(app.server->error()->has_value()) << **app.server->error();
    }
    void TearDown() override {
        // Leave the pages before the server goes, so no stream outlives its test.
        if (browser) leavePages();
    }
    // Closes every page the test opened and shows a blank one, with no script run ahead of
    // pages any more.
    static bool leavePages() {
        browser->runBeforePages({});
        browser->closeTabs();
        return browser->open("about:blank");
    }

    static Chromium* browser;
    App app;
};

Chromium* WebPagesInChromium::browser = nullptr;

// Whether `target` was given `value` (as the nearest MIDI value).
bool reached(const std::shared_ptr<RecordingTarget>& target, double value) {
    for (const std::string& call : target->calls()) {
        if (call.rfind("encoderChanged ", 0) == 0 &&
            std::abs(std::stod(call.substr(15)) - value) < 0.005) {
            return true;
        }
    }
    return false;
}

QString moveFader(int index, int value) {
    return QString(
               "(() => { const fader = document.querySelectorAll('.fader input')[%1];"
               "fader.value = '%2'; fader.dispatchEvent(new Event('input')); })()")
        .arg(index)
        .arg(value);
}

const QString kNoticeShown =
    "(() => { const notice = document.querySelector('.connection-notice');"
    "return notice !== null && !notice.hidden && "
    "notice.textContent.includes('Lost the connection to Veldrin'); })()";
const QString kPageToken = "document.querySelector('meta[name=\"veldrin-token\"]').content";

TEST_F(WebPagesInChromium, TheMirrorFollowsATurnWithinASecondAndATapOpensTheControl) {
    auto kick = app.assign(app.twister(), 5, "Kick");
    ASSERT_TRUE(kick);
    // A name from outside is shown as text, never read as markup.
    app.assign(app.twister(), 6, "<img src=x onerror=\"document.title='owned'\">");
    ASSERT_TRUE(browser->open(app.url("/panel")));
    ASSERT_TRUE(browser->waitFor(
        "document.querySelectorAll('.control').length === 16 && "
        "document.querySelector('[data-slot=\"5\"] .label').textContent === 'Kick' && "
        "document.querySelector('[data-slot=\"0\"] .label').textContent !== ''"));

    EXPECT_TRUE(
        browser->waitFor("document.querySelector('[data-slot=\"6\"] .label').textContent"
                         ".startsWith('<img')"));
    EXPECT_EQ(browser->evaluate("document.querySelectorAll('.control img').length").toInt(), 0);
    EXPECT_NE(browser->evaluate("document.title").toString(), "owned");

    QElapsedTimer shown;
    shown.start();
    kick->fireExternalChange(0.5);
    EXPECT_TRUE(
        browser->waitFor("document.querySelector('[data-slot=\"5\"] .ring')"
                         ".style.getPropertyValue('--level') === '50'",
                         1000));
    EXPECT_LT(shown.elapsed(), 1000);
    browser->picture("panel");

    browser->evaluate("document.querySelector('[data-slot=\"5\"]').click()");
    ASSERT_TRUE(spinUntil([&] { return !app.edits.empty(); }));
    EXPECT_EQ(app.edits[0], (std::pair<std::string, std::int64_t>{"Twister", 5}));

    // Without the page token a command changes nothing.
    EXPECT_EQ(browser
                  ->evaluate("fetch('/act?cmd=edit&engine=Twister&slot=1')"
                             ".then((answer) => answer.status)")
                  .toInt(),
              403);
    EXPECT_EQ(app.edits.size(), 1u);
}

TEST_F(WebPagesInChromium, TheWebControllerDrivesItsEngineAndFollowsIt) {
    auto bass = app.assign(app.web(), 2, "Bass");
    ASSERT_TRUE(bass);
    EXPECT_FALSE(app.web().isConnected());
    ASSERT_TRUE(browser->open(app.url("/controller")));
    ASSERT_TRUE(spinUntil([&] { return app.web().isConnected(); }));
    EXPECT_EQ(app.web().connection()->connection()->input, "Web page");
    ASSERT_TRUE(
        browser->waitFor("document.querySelectorAll('.fader .label')[2].textContent === 'Bass'"));

    // A value set elsewhere (the target reports it): the fader follows.
    bass->fireExternalChange(0.25);
    EXPECT_TRUE(browser->waitFor("document.querySelectorAll('.fader input')[2].value === '252'"));

    bass->clearCalls();
    browser->evaluate(moveFader(2, 750));
    // 0.75 reaches the target as the nearest MIDI value, 95 of 127.
    EXPECT_TRUE(spinUntil([&] { return reached(bass, 0.75); }));

    browser->picture("controller");

    // A pad pressed and let go, and another bank chosen, with the mouse.
    auto pad = app.assign(app.web(), 8, "Clap");
    ASSERT_TRUE(
        browser->waitFor("document.querySelectorAll('.pad .label')[0].textContent === 'Clap'"));
    pad->clearCalls();
    browser->mouse(".pad", true);
    browser->mouse(".pad", false);
    EXPECT_TRUE(spinUntil([&] {
        const auto& calls = pad->calls();
        return std::find(calls.begin(), calls.end(), "pushChanged true") != calls.end() &&
               std::find(calls.begin(), calls.end(), "pushChanged false") != calls.end();
    }));
    browser->mouse("#banks button:nth-child(2)", true);
    browser->mouse("#banks button:nth-child(2)", false);
    EXPECT_TRUE(spinUntil([&] { return app.web().banks().shownBank() == 1; }));
    EXPECT_TRUE(browser->waitFor(
        "document.querySelectorAll('.fader .label')[2].textContent === 'Fader 3'"));

    ASSERT_TRUE(browser->open("about:blank"));
    EXPECT_TRUE(spinUntil([&] { return !app.web().isConnected(); }));
}

TEST_F(WebPagesInChromium, TheOverlayIsTransparentAndShowsTheLastActivity) {
    auto kick = app.assign(app.twister(), 5, "Kick");
    ASSERT_TRUE(browser->open(app.url("/overlay")));
    EXPECT_EQ(browser->evaluate("getComputedStyle(document.body).backgroundColor").toString(),
              "rgba(0, 0, 0, 0)");
    EXPECT_EQ(
        browser->evaluate("getComputedStyle(document.documentElement).backgroundColor").toString(),
        "rgba(0, 0, 0, 0)");
    // The stream is open once the server counts it.
    ASSERT_TRUE(spinUntil([&] { return app.server->streamCount() == 1; }));
    app.twisterDriver().send(ControllerEvent{ControllerEvent::Turned{5, 100}});
    EXPECT_TRUE(
        browser->waitFor("document.getElementById('title').textContent === 'Kick' && "
                         "document.getElementById('card').classList.contains('shown')"));
    browser->picture("overlay", true);
}

TEST_F(WebPagesInChromium, TheMeterBridgeMovesWithTheScreenMeters) {
    app.twister().modifyConfig([](AppConfig& config) {
        EncoderMapping mapping = config.mapping(3);
        mapping.kind = TargetKind::obs;
        mapping.obsInput = "Mic";
        mapping.name = "Mic";
        config.setMapping(mapping);
    });
    ASSERT_TRUE(browser->open(app.url("/meters")));
    ASSERT_TRUE(spinUntil([&] { return app.meterSources.subscriberCount() == 1; }));
    app.meterSources.level("obs:Mic", 0.5);
    ASSERT_TRUE(browser->waitFor("document.querySelector('.meter[data-slot=\"3\"]') !== null"));
    const QString height = "document.querySelector('.meter[data-slot=\"3\"] .fill').style.height";
    const QString first = browser->evaluate(height).toString();
    app.meterSources.level("obs:Mic", 0.9);
    EXPECT_TRUE(browser->waitFor(height + " !== '" + first + "'"));
    browser->picture("meters");
}

// The page, with the browser's shared worker holding the pages' stream or, as in a browser
// without one, holding it itself.
TEST_F(WebPagesInChromium, AnOpenControllerPageSaysItIsCutOffAndComesBackAfterTheAppRestarts) {
    auto bass = app.assign(app.web(), 2, "Bass");
    for (const bool sharedWorker : {true, false}) {
        SCOPED_TRACE(sharedWorker ? "a shared worker" : "no shared worker");
        QString hidden;
        if (!sharedWorker) {
            browser->call("Page.enable");
            hidden = browser
                         ->call("Page.addScriptToEvaluateOnNewDocument",
                                {{"source", "delete window.SharedWorker;"}})["identifier"]
                         .toString();
        }
        ASSERT_TRUE(browser->open(app.url("/controller")));
        EXPECT_EQ(browser->evaluate("typeof SharedWorker === 'function'").toBool(), sharedWorker);
        ASSERT_TRUE(spinUntil([&] { return app.web().isConnected(); }));
        ASSERT_TRUE(browser->waitFor(
            "document.querySelectorAll('.fader .label')[2].textContent === 'Bass'"));
        const QString firstToken = browser->evaluate(kPageToken).toString();

        // The app quits: the page says so.
        const int port = app.server->port();
        app.server.reset();
        EXPECT_TRUE(browser->waitFor(kNoticeShown));
        EXPECT_TRUE(browser->evaluate("document.body.classList.contains('disconnected')").toBool());
        if (sharedWorker) browser->picture("controller-disconnected");

        // It runs again, with a token of its own: the page loads itself again and works.
        app.startServer(port);
        ASSERT_FALSE(app.server->error()->has_value()) << **app.server->error();
        ASSERT_NE(QString::fromStdString(app.server->token()), firstToken);
        EXPECT_TRUE(browser->waitFor(kPageToken + " === '" +
                                     QString::fromStdString(app.server->token()) + "'"));
        ASSERT_TRUE(spinUntil([&] { return app.web().isConnected(); }));
        ASSERT_TRUE(browser->waitFor(
            "document.querySelectorAll('.fader .label')[2].textContent === 'Bass'"));
        EXPECT_FALSE(browser->evaluate(kNoticeShown).toBool());
        bass->clearCalls();
        browser->evaluate(moveFader(2, 750));
        EXPECT_TRUE(spinUntil([&] { return reached(bass, 0.75); }));
        if (sharedWorker) browser->picture("controller-reconnected");
        if (!hidden.isEmpty()) {
            browser->call("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", hidden}});
        }
        ASSERT_TRUE(browser->open("about:blank"));
        ASSERT_TRUE(spinUntil([&] { return !app.web().isConnected(); }));
    }
}

// How the pages of one browser share a stream: through a shared worker; without one, over a
// broadcast channel to the page a Web Lock chose; and without locks too (plain HTTP from
// another device), to the page that spoke first.
struct Sharing {
    const char* name;
    QString before;  // run in each page ahead of its scripts
};
const Sharing kSharings[] = {
    {"a shared worker", ""},
    {"no shared worker", "delete window.SharedWorker;"},
    {"no shared worker and no locks",
     "delete window.SharedWorker; delete Navigator.prototype.locks;"},
};

TEST_F(WebPagesInChromium, SixPagesInOneBrowserShareOneStreamAndTheControllerStaysQuick) {
    app.assign(app.twister(), 5, "Kick");
    auto bass = app.assign(app.web(), 2, "Bass");
    for (const Sharing& sharing : kSharings) {
        SCOPED_TRACE(sharing.name);
        std::vector<std::unique_ptr<DevToolsPage>> pages;
        for (const char* path : {"/", "/panel", "/overlay", "/meters", "/panel?engine=Twister"}) {
            pages.push_back(browser->newPage(app.url(path), sharing.before));
            ASSERT_TRUE(pages.back()) << path;
        }
        EXPECT_EQ(pages[0]->evaluate("typeof SharedWorker").toString(),
                  sharing.before.isEmpty() ? "function" : "undefined");
        browser->runBeforePages(sharing.before);
        ASSERT_TRUE(browser->open(app.url("/controller")));
        ASSERT_TRUE(spinUntil([&] { return app.web().isConnected(); }));
        ASSERT_TRUE(browser->waitFor(
            "document.querySelectorAll('.fader .label')[2].textContent === 'Bass'"));
        for (const std::size_t mirror : {1u, 4u}) {
            EXPECT_TRUE(pages[mirror]->waitFor(
                "document.querySelector('[data-slot=\"5\"] .label')?.textContent === 'Kick'"));
        }
        EXPECT_TRUE(spinUntil([&] { return app.server->streamCount() == 1; }));

        // Each move reaches the engine within 100 ms, however many pages hold the stream.
        std::vector<qint64> times;
        for (int move = 0; move < 30; ++move) {
            const int value = 100 + (move * 317) % 800;
            bass->clearCalls();
            QElapsedTimer moved;
            moved.start();
            browser->evaluate(moveFader(2, value));
            EXPECT_TRUE(spinUntil([&] { return reached(bass, value / 1000.0); }, 3000)) << value;
            times.push_back(moved.elapsed());
            EXPECT_LT(times.back(), 100) << value;
        }
        std::sort(times.begin(), times.end());
        std::cout << "[ figures  ] fader moves with " << sharing.name << ": median "
                  << times[times.size() / 2] << " ms, worst " << times.back() << " ms\n";

        // The mirrors follow the web controller's moves too (as changes to the bank they hold).
        browser->evaluate(moveFader(2, 500));
        EXPECT_TRUE(spinUntil([&] { return reached(bass, 0.5); }));
        app.devices->setCurrent(app.web());
        EXPECT_TRUE(pages[1]->waitFor(
            "document.querySelector('[data-slot=\"2\"] .level-bar > div')?.style.width === "
            "'50%'"));
        if (sharing.before.isEmpty()) {
            pages[1]->picture("panel-beside-five-pages");
            browser->picture("controller-beside-five-pages");
        }
        app.devices->setCurrent(app.twister());
        ASSERT_TRUE(leavePages());
        ASSERT_TRUE(spinUntil([&] { return app.server->streamCount() == 0; }));
    }
}

// A browser's stream serves 16 pages: the 17th says why it is empty and fills in once a place
// frees, whether a page closes or stops answering (its tab frozen, as a discarded one would).
TEST_F(WebPagesInChromium, TheSeventeenthPageOfABrowserWaitsForAPlaceAndGetsOne) {
    app.assign(app.twister(), 5, "Kick");
    const QString full =
        "(() => { const notice = document.querySelector('.connection-notice');"
        "return notice !== null && !notice.hidden && notice.textContent.includes("
        "'Too many Veldrin pages are open in this browser; close one'); })()";
    const QString filled =
        "document.querySelector('[data-slot=\"5\"] .label')?.textContent === 'Kick' && "
        "document.querySelector('.connection-notice:not([hidden])') === null";
    for (const Sharing& sharing : {kSharings[0], kSharings[1]}) {
        SCOPED_TRACE(sharing.name);
        std::vector<std::unique_ptr<DevToolsPage>> pages;
        for (int page = 0; page < 16; ++page) {
            pages.push_back(browser->newPage(app.url("/panel"), sharing.before));
            ASSERT_TRUE(pages.back()) << page;
        }
        ASSERT_TRUE(pages.back()->waitFor(filled));
        browser->runBeforePages(sharing.before);
        ASSERT_TRUE(browser->open(app.url("/panel")));
        EXPECT_TRUE(browser->waitFor(full));
        if (sharing.before.isEmpty()) browser->picture("panel-without-a-place");

        // A page closes: the 17th takes its place.
        browser->closeTab(*pages[5]);
        EXPECT_TRUE(browser->waitFor(filled));

        // Another comes and waits; the first page stops answering and loses its place to it.
        pages[5] = browser->newPage(app.url("/panel"), sharing.before);
        ASSERT_TRUE(pages[5]);
        EXPECT_TRUE(pages[5]->waitFor(full));
        pages[0]->call("Page.setWebLifecycleState", {{"state", "frozen"}});
        EXPECT_TRUE(pages[5]->waitFor(filled, 30000));
        EXPECT_TRUE(browser->evaluate(filled).toBool());

        // Thawed, the page waits for a place again; closed, it leaves for good.
        pages[0]->call("Page.setWebLifecycleState", {{"state", "active"}});
        EXPECT_TRUE(pages[0]->waitFor(full));
        ASSERT_TRUE(leavePages());
        ASSERT_TRUE(spinUntil([&] { return app.server->streamCount() == 0; }));
    }
}

// A command that fails says the connection is lost; the notice goes as soon as the stream is
// known to be alive, though nothing on the page changes.
TEST_F(WebPagesInChromium, AFailedCommandsNoticeGoesOnceTheStreamIsKnownToBeAlive) {
    app.assign(app.web(), 2, "Bass");
    for (const Sharing& sharing : {kSharings[0], kSharings[1]}) {
        SCOPED_TRACE(sharing.name);
        browser->runBeforePages(sharing.before);
        ASSERT_TRUE(browser->open(app.url("/controller")));
        ASSERT_TRUE(browser->waitFor(
            "document.querySelectorAll('.fader .label')[2].textContent === 'Bass'"));
        browser->evaluate(
            "window.realFetch = window.fetch;"
            "window.fetch = () => Promise.reject(new TypeError('Failed to fetch'));");
        browser->evaluate(moveFader(2, 750));
        EXPECT_TRUE(browser->waitFor(kNoticeShown));
        browser->evaluate("window.fetch = window.realFetch;");
        EXPECT_TRUE(browser->waitFor("!" + kNoticeShown, 3000));
        EXPECT_FALSE(
            browser->evaluate("document.body.classList.contains('disconnected')").toBool());
        ASSERT_TRUE(browser->open("about:blank"));
        ASSERT_TRUE(spinUntil([&] { return app.server->streamCount() == 0; }));
    }
}

// With every stream the app serves taken (by other devices' pages), a page says why it is
// empty and waits, never loading itself again; it fills in once there is room.
TEST_F(WebPagesInChromium, APageTheAppHasNoRoomForSaysWhyAndWaits) {
    app.assign(app.web(), 2, "Bass");
    std::vector<std::unique_ptr<QTcpSocket>> others;
    for (std::size_t other = 0; other < WebServer::kMaxStreams; ++other) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost("127.0.0.1", static_cast<quint16>(app.server->port()));
        ASSERT_TRUE(socket->waitForConnected(5000));
        socket->write(QString("GET /events?page=panel&token=%1 HTTP/1.1\r\n"
                              "Host: localhost:%2\r\n\r\n")
                          .arg(QString::fromStdString(app.server->token()))
                          .arg(app.server->port())
                          .toLatin1());
        others.push_back(std::move(socket));
    }
    ASSERT_TRUE(spinUntil([&] { return app.server->streamCount() == WebServer::kMaxStreams; }));

    ASSERT_TRUE(browser->open(app.url("/controller")));
    browser->evaluate("window.stayed = true");
    EXPECT_TRUE(browser->waitFor(
        "document.querySelector('.connection-notice:not([hidden])')?.textContent.includes("
        "'too many pages are open') === true"));
    browser->picture("controller-no-room");

    others.clear();
    EXPECT_TRUE(
        browser->waitFor("document.querySelectorAll('.fader .label')[2].textContent === 'Bass' && "
                         "document.querySelector('.connection-notice:not([hidden])') === null"));
    EXPECT_TRUE(browser->evaluate("window.stayed === true").toBool());
}

// This computer's first address other devices could reach; empty when it has none.
QString networkAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString();
        }
    }
    return {};
}

TEST_F(WebPagesInChromium, AnotherDeviceOpensTheMirrorWithTheCodeInItsLink) {
    const QString address = networkAddress();
    if (address.isEmpty()) GTEST_SKIP() << "no network address here";
    app.assign(app.twister(), 5, "Kick");
    app.server->setAllowsNetwork(true);
    ASSERT_FALSE(app.server->error()->has_value()) << **app.server->error();
    const QString base = QString("http://%1:%2").arg(address).arg(app.server->port());
    const QString code = QString::fromStdString(app.server->code());

    ASSERT_TRUE(browser->open(base + "/panel?code=" + code));
    EXPECT_TRUE(browser->waitFor(
        "document.querySelectorAll('.control').length === 16 && "
        "document.querySelector('[data-slot=\"5\"] .label').textContent === 'Kick'"));
    EXPECT_EQ(browser->evaluate("fetch('/panel').then((answer) => answer.status)").toInt(), 403);
    browser->picture("panel-other-device");
}

TEST_F(WebPagesInChromium, TheIndexLinksEveryPageAndEachConnectedController) {
    ASSERT_TRUE(browser->open(app.url("/")));
    EXPECT_TRUE(browser->waitFor(
        "[...document.querySelectorAll('#controllers a')].some((link) => "
        "link.textContent === 'Midi Fighter Twister' && link.search === '?engine=Twister')"));
    EXPECT_EQ(browser->evaluate("document.querySelectorAll('#pages a').length").toInt(), 4);
    browser->picture("index");
}

}  // namespace
}  // namespace veldrin::test::web_pages_chromium_tests
