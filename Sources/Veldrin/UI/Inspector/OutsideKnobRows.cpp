#include "Veldrin/UI/Inspector/OutsideKnobRows.h"

#include <memory>

#include "Veldrin/UI/Inspector/InspectorRowsSetup.h"
#include "Veldrin/UI/Inspector/KnobRowsView.h"
#include "Veldrin/UI/Models/Inspector/AppLinkKnobRows.h"
#include "Veldrin/UI/Models/Inspector/DAWKnobRows.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "Veldrin/UI/Models/Inspector/LiveKnobRows.h"
#include "Veldrin/UI/Models/Inspector/MIDIKnobRows.h"
#include "Veldrin/UI/Models/Inspector/OBSKnobRows.h"
#include "Veldrin/UI/Models/Inspector/OBSNameLoads.h"
#include "Veldrin/UI/Models/Inspector/RadioRA2KnobRows.h"
#include "Veldrin/UI/Models/Settings/UseWhileShown.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Targets/AppLink/AppLink.h"
#include "VeldrinCore/Targets/Live/AbletonLive.h"
#include "VeldrinCore/Targets/Mackie/MackieControl.h"
#include "VeldrinCore/Targets/OBS/OBSCatalog.h"
#include "VeldrinCore/Targets/OBS/OBSClient.h"

namespace veldrin {

namespace {

using ShowPage = std::function<void(const SettingsPage&)>;

// `what` changing calls `changed`.
template <typename Source>
void watchChanges(std::vector<Connection>& connections, Source& what,
                  const std::function<void()>& changed) {
    connections.push_back(what.changed.connect([changed](const auto&...) { changed(); }));
}

// The rows count as one user of a shared client while they are on screen.
void useWhileShown(KnobRowsView::Kind& kind, std::function<void()> retain,
                   std::function<void()> release) {
    auto use = std::make_shared<UseWhileShown>(std::move(retain), std::move(release));
    kind.appeared = [use] { use->shown(); };
    kind.disappeared = [use] { use->hidden(); };
}

InspectorSlot* makeView(ControlEngine& engine, KnobRowsView::Kind kind, const ShowPage& show) {
    return new KnobRowsView(engine, std::move(kind), show);
}

KnobRowsView::Kind dawKind(MackieControl& mackie) {
    KnobRowsView::Kind kind;
    kind.rows = [&mackie](ControlEngine& engine, const KnobInspector& inspector) {
        DAWKnobRows::Emulation emulation{
            mackie.isOnline(), mackie.trackCount(), *mackie.extenderCount(),
            [&mackie](std::int64_t track) { return mackie.name(track); }};
        return DAWKnobRows(KnobRowsContext::of(engine, inspector), std::move(emulation)).rows();
    };
    // The emulation's ports exist as soon as a control is set to Logic Pro; nothing stops it.
    kind.appeared = [&mackie] { (void)mackie.start(); };
    kind.watch = [&mackie](std::function<void()> changed) {
        std::vector<Connection> connections;
        watchChanges(connections, mackie, changed);
        return connections;
    };
    return kind;
}

KnobRowsView::Kind liveKind(AbletonLive& live) {
    KnobRowsView::Kind kind;
    kind.rows = [&live](ControlEngine& engine, const KnobInspector& inspector) {
        return LiveKnobRows(KnobRowsContext::of(engine, inspector), live).rows();
    };
    useWhileShown(
        kind, [&live] { live.retain(); }, [&live] { live.release(); });
    kind.watch = [&live](std::function<void()> changed) {
        std::vector<Connection> connections;
        watchChanges(connections, live.isConnected, changed);
        watchChanges(connections, live.tracks, changed);
        watchChanges(connections, live.selectedTrack, changed);
        watchChanges(connections, live.boxTracks, changed);
        watchChanges(connections, live.deviceName, changed);
        watchChanges(connections, live.parameters, changed);
        watchChanges(connections, live.pageNames, changed);
        watchChanges(connections, live.page, changed);
        watchChanges(connections, live.pageParameters, changed);
        return connections;
    };
    return kind;
}

KnobRowsView::Kind obsKind(OBSClient& obs, OBSCatalog& catalog) {
    KnobRowsView::Kind kind;
    kind.rows = [&obs, &catalog](ControlEngine& engine, const KnobInspector& inspector) {
        OBSKnobRows::Names names{isConnected(*obs.state()), obs.summary(),
                                 *obs.sceneList(),          *catalog.inputs(),
                                 *catalog.sceneItems(),     *catalog.filters()};
        return OBSKnobRows(KnobRowsContext::of(engine, inspector), std::move(names)).rows();
    };
    // The scene and input of the control shown last, for the loads.
    auto shownNames = std::make_shared<OBSNameLoads::Names>();
    auto loads = std::make_shared<OBSNameLoads>(
        OBSNameLoads::Catalog{
            [&catalog](OBSNameLoads::Done done) { catalog.loadInputs(std::move(done)); },
            [&catalog](const std::string& scene, OBSNameLoads::Done done) {
                catalog.loadItems(scene, std::move(done));
            },
            [&catalog](const std::string& source, OBSNameLoads::Done done) {
                catalog.loadFilters(source, std::move(done));
            }},
        [shownNames] { return *shownNames; });
    auto use = std::make_shared<UseWhileShown>([&obs] { obs.retain(); }, [&obs] { obs.release(); });
    kind.appeared = [use, loads, &obs] {
        use->shown();
        loads->appeared(isConnected(*obs.state()));
    };
    kind.disappeared = [use, loads] {
        use->hidden();
        loads->disappeared();
    };
    kind.displayed = [shownNames, loads, &obs](const KnobInspector& inspector) {
        const EncoderMapping m = inspector.mapping();
        *shownNames = {m.obsScene, m.obsInput};
        loads->displayed(isConnected(*obs.state()));
    };
    kind.watch = [&obs, &catalog](std::function<void()> changed) {
        std::vector<Connection> connections;
        watchChanges(connections, obs.state(), changed);
        watchChanges(connections, obs.sceneList(), changed);
        watchChanges(connections, catalog.inputs(), changed);
        watchChanges(connections, catalog.sceneItems(), changed);
        watchChanges(connections, catalog.filters(), changed);
        return connections;
    };
    return kind;
}

KnobRowsView::Kind radioRA2Kind(RadioRA2& client) {
    KnobRowsView::Kind kind;
    kind.rows = [&client](ControlEngine& engine, const KnobInspector& inspector) {
        RadioRA2KnobRows::Catalog catalog{*client.state, *client.outputs, *client.buttons};
        return RadioRA2KnobRows(KnobRowsContext::of(engine, inspector), std::move(catalog)).rows();
    };
    useWhileShown(
        kind, [&client] { client.retain(); }, [&client] { client.release(); });
    kind.watch = [&client](std::function<void()> changed) {
        std::vector<Connection> connections;
        watchChanges(connections, client.state, changed);
        watchChanges(connections, client.outputs, changed);
        watchChanges(connections, client.buttons, changed);
        return connections;
    };
    return kind;
}

KnobRowsView::Kind midiKind() {
    KnobRowsView::Kind kind;
    kind.rows = [](ControlEngine& engine, const KnobInspector& inspector) {
        return MIDIKnobRows(KnobRowsContext::of(engine, inspector)).rows();
    };
    return kind;
}

KnobRowsView::Kind appLinkKind(AppLink& link) {
    KnobRowsView::Kind kind;
    kind.rows = [&link](ControlEngine& engine, const KnobInspector& inspector) {
        return AppLinkKnobRows(KnobRowsContext::of(engine, inspector), *link.apps()).rows();
    };
    kind.watch = [&link](std::function<void()> changed) {
        std::vector<Connection> connections;
        watchChanges(connections, link.apps(), changed);
        return connections;
    };
    return kind;
}

}  // namespace

void addOutsideKnobRows(InspectorRowsSetup& setup, const OutsideKnobRowsClients& clients) {
    const ShowPage show = setup.showSettingsPage;
    auto add = [&](TargetKind target, std::function<KnobRowsView::Kind()> kind) {
        setup.handOffs[target] = [show, kind](ControlEngine& engine) {
            return makeView(engine, kind(), show);
        };
    };
    if (clients.mackie) add(TargetKind::daw, [m = clients.mackie] { return dawKind(*m); });
    add(TargetKind::midi, [] { return midiKind(); });
    if (clients.obs && clients.obsCatalog) {
        add(TargetKind::obs, [o = clients.obs, c = clients.obsCatalog] { return obsKind(*o, *c); });
    }
    if (clients.live) add(TargetKind::live, [l = clients.live] { return liveKind(*l); });
    if (clients.radioRA2) {
        add(TargetKind::radioRA2, [r = clients.radioRA2] { return radioRA2Kind(*r); });
    }
    if (clients.appLink)
        add(TargetKind::appLink, [a = clients.appLink] { return appLinkKind(*a); });
}

}  // namespace veldrin
