// One knob moving while the dashboard and an inspector are on screen (offscreen): a Twister's
// sixteen assigned knobs, the moved one selected in the inspector with the real target rows.
// Turns go from the driver through the real engine (on Qt's event loop) to the target, and the
// engine's refresh reaches the real widgets. Prints the main thread's time per change (above
// the panel's idle cost) and the process's share of a core at 20 and 120 changes a second, with
// how much of the knob grid each change repainted.

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "CountingDriver.h"
#include "Platform/QtScheduler.h"
#include "QuietTarget.h"
#include "Support/FakeWorkspace.h"
#include "Support/InMemorySecretStore.h"
#include "Support/InMemoryStore.h"
#include "Veldrin/UI/Dashboard/DashboardView.h"
#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/KnobInspectorView.h"
#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

using bench::CountingDriver;

// Counts the paint events a widget gets and the area they cover.
class PaintCounter : public QObject {
  public:
    std::size_t paints = 0;
    double area = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<double>(r.width()) * r.height();
        }
        return false;
    }
};

AppConfig sixteenAssignedKnobs() {
    AppConfig config;
    for (int slot = 0; slot < 16; ++slot) {
        EncoderMapping mapping = config.mapping(slot);
        mapping.kind = TargetKind::systemVolume;
        config.setMapping(mapping);
    }
    return config;
}

struct Screens {
    QtScheduler scheduler;
    test::InMemoryStore defaults;
    test::InMemorySecretStore secrets;
    test::FakeWorkspace workspace;
    bench::QuietFactory factory;
    CountingDriver* driver = nullptr;
    std::unique_ptr<ControlEngine> engine;
    PanelState panel{defaults, std::nullopt};
    KnobSelection selection{defaults, std::nullopt};
    FaceZoom zoom{defaults};
    KnobClipboard clipboard;
    LabelSources labels;
    InspectorAttention attention{scheduler};
    std::unique_ptr<DashboardView> dashboard;
    std::unique_ptr<KnobInspectorView> inspector;
    PaintCounter gridPaints;
    std::uint8_t raw = 20;
    int step = 3;

    Screens() {
        const AppConfig config = sixteenAssignedKnobs();
        auto counting = std::make_unique<CountingDriver>();
        driver = counting.get();
        EngineServices services{scheduler, scheduler, defaults, secrets, factory, {}};
        services.workspace = &workspace;
        services.startingConfig = &config;
        engine = std::make_unique<ControlEngine>(std::move(counting), true, std::move(services));

        selection.setKnob(bench::QuietFactory::kSlot);
        panel.setInspector(true);
        dashboard = std::make_unique<DashboardView>(
            DashboardView::Setup{*engine, panel, selection, defaults, zoom, clipboard, labels});
        inspector = std::make_unique<KnobInspectorView>(KnobInspectorView::Setup{
            *engine, panel, selection, attention, clipboard, labels, defaults,
            makeInspectorSlots(std::make_shared<InspectorRowsSetup>())});
        dashboard->show();
        inspector->resize(340, 760);
        inspector->show();
        run(1.0, 0);
        if (QWidget* grid = dashboard->findChild<QWidget*>("knobGrid"))
            grid->installEventFilter(&gridPaints);
    }

    // The knob sweeps up and down by a few steps a turn, as a hand moves it.
    void move() {
        if (raw + step > 120 || raw + step < 10) step = -step;
        raw = static_cast<std::uint8_t>(raw + step);
        driver->host()->controllerDidSend(ControllerEvent::Turned{bench::QuietFactory::kSlot, raw});
    }

    // Runs the event loop for `seconds`, moving the knob `rate` times a second.
    void run(double seconds, int rate) {
        QEventLoop loop;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        if (rate > 0) {
            QObject::connect(&turns, &QTimer::timeout, [this] { move(); });
            turns.start(1000 / rate);
        }
        QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
        loop.exec();
    }
};

struct Measured {
    double wall = 0;
    double mainThread = 0;
    double process = 0;
    std::size_t changes = 0;
    std::size_t gridPaints = 0;
    double gridArea = 0;
};

Measured measure(Screens& screens, double seconds, int rate) {
    const std::size_t paintsBefore = screens.gridPaints.paints;
    const double areaBefore = screens.gridPaints.area;
    const double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = cpuSeconds(CLOCK_MONOTONIC);
    screens.run(seconds, rate);
    Measured m;
    m.wall = cpuSeconds(CLOCK_MONOTONIC) - wall0;
    m.mainThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    m.process = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    m.changes = rate > 0 ? static_cast<std::size_t>(seconds * rate) : 0;
    m.gridPaints = screens.gridPaints.paints - paintsBefore;
    m.gridArea = screens.gridPaints.area - areaBefore;
    return m;
}

}  // namespace
}  // namespace veldrin

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    using veldrin::measure;
    veldrin::Screens screens;
    QWidget* grid = screens.dashboard->findChild<QWidget*>("knobGrid");
    const double gridArea = grid ? static_cast<double>(grid->width()) * grid->height() : 1;

    const auto idle = measure(screens, 4.0, 0);
    const double idleThreadPerSecond = idle.mainThread / idle.wall;
    const double idleProcessPerSecond = idle.process / idle.wall;
    std::printf(
        "dashboard and inspector shown, nothing moving: main thread %.2f ms/s, %.1f %% "
        "of a core\n",
        idleThreadPerSecond * 1000, idleProcessPerSecond * 100);
    for (const int rate : {20, 120}) {
        const auto m = measure(screens, 6.0, rate);
        const double perChange =
            (m.mainThread - idleThreadPerSecond * m.wall) / static_cast<double>(m.changes);
        std::printf(
            "one knob, %3d changes/s: main thread %.3f ms per change, %.1f %% of a "
            "core; the grid painted %.2f times per change, %.0f %% of its area each\n",
            rate, perChange * 1000, m.process / m.wall * 100,
            static_cast<double>(m.gridPaints) / static_cast<double>(m.changes),
            m.gridPaints ? m.gridArea / static_cast<double>(m.gridPaints) / gridArea * 100 : 0.0);
    }
    return 0;
}
