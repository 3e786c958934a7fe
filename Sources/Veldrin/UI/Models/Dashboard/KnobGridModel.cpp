#include "Veldrin/UI/Models/Dashboard/KnobGridModel.h"

#include <algorithm>
#include <cmath>

#include "Veldrin/UI/Models/Common/AutomaticLabel.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobCard.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

// A face size or place read from a description file is usable only with finite numbers and
// a positive width and height (the scale divides by them).
bool isUsable(double x, double y, double width, double height) {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
           width > 0 && height > 0;
}
bool isUsable(const Place& place) {
    return isUsable(place.x, place.y, place.width, place.height);
}

// A place's frame in drawn points.
GridRect scaled(const Place& place, double scale) {
    return {place.x * scale, place.y * scale, place.width * scale, place.height * scale};
}

}  // namespace

KnobGridModel::KnobGridModel(Objects objects, int bank) : o_(objects), bank_(bank) {}

std::vector<Connection> KnobGridModel::observe(const std::function<void()>& redraw) const {
    std::vector<Connection> connections;
    connections.push_back(o_.engine.changed.connect(redraw));
    connections.push_back(
        o_.engine.touchedSlot().changed.connect([redraw](const auto&) { redraw(); }));
    connections.push_back(o_.selection.bank().changed.connect([redraw](const auto&) { redraw(); }));
    connections.push_back(o_.selection.knob().changed.connect([redraw](const auto&) { redraw(); }));
    connections.push_back(
        o_.selection.editsShift().changed.connect([redraw](const auto&) { redraw(); }));
    connections.push_back(
        o_.panel.showInspector.changed.connect([redraw](const auto&) { redraw(); }));
    connections.push_back(o_.zoom.zooms.changed.connect([redraw](const auto&) { redraw(); }));
    return connections;
}

int KnobGridModel::selectedKnob() const {
    return static_cast<int>(o_.selection.knob().get());
}

int KnobGridModel::slot(int knob) const {
    // Only the 64 controls a bank can hold have slots; anything else falls back to the first.
    const int k = knob >= 0 && knob < 64 ? knob : 0;
    const int bank = std::clamp(bank_, 0, 3);
    return (k / 16) * 64 + bank * 16 + k % 16;
}

int KnobGridModel::shownID(int knob) const {
    const int s = slot(knob);
    if (knob == selectedKnob() && *o_.panel.showInspector &&
        !o_.engine.config().mapping(s).isLocked)
        return *o_.selection.editsShift() ? s + 256 : s;
    return o_.engine.activeID(s);
}

bool KnobGridModel::isFace() const {
    const ControllerLayout& layout = o_.engine.layout();
    return layout.face && layout.places && isUsable(0, 0, layout.face->width, layout.face->height);
}

std::vector<std::vector<std::optional<int>>> KnobGridModel::gridCells() const {
    const ControllerLayout& layout = o_.engine.layout();
    std::vector<std::vector<std::optional<int>>> rows;
    for (int row = 0; row < layout.gridRows(); ++row) {
        auto& cells = rows.emplace_back();
        for (int column = 0; column < layout.gridColumns(); ++column)
            cells.push_back(layout.control(row, column));
    }
    return rows;
}

std::optional<KnobGridModel::FaceLayout> KnobGridModel::faceLayout() const {
    if (!isFace()) return std::nullopt;
    const ControllerLayout& layout = o_.engine.layout();
    const Face& face = *layout.face;
    const double baseWidth = 2 * face.height < face.width ? 1100 : 760;
    FaceLayout drawn;
    drawn.scale =
        std::min(640 / face.height, baseWidth / face.width) * o_.zoom.zoom(layout.shortName);
    drawn.width = face.width * drawn.scale;
    drawn.height = face.height * drawn.scale;
    drawn.cornerRadius = std::isfinite(face.corner) ? std::max(face.corner, 0.0) * drawn.scale : 0;

    const auto& places = *layout.places;
    const int count = std::min(layout.controlsPerBank, static_cast<int>(places.size()));
    for (int i = 0; i < count; ++i) {
        const Place& place = places[static_cast<std::size_t>(i)];
        if (!isUsable(place)) continue;
        drawn.controls.push_back(
            {i, scaled(place, drawn.scale), place.orientation == "horizontal", place.segments});
    }
    for (const Place& screen : face.screens)
        drawn.screens.push_back(isUsable(screen) ? scaled(screen, drawn.scale) : GridRect{});

    if (layout.bankButtonPlaces) {
        const AppConfig& config = o_.engine.config();
        for (std::size_t b = 0; b < layout.bankButtonPlaces->size(); ++b) {
            const Place& place = (*layout.bankButtonPlaces)[b];
            if (!isUsable(place)) continue;
            const bool current = static_cast<int>(b) == bank_;
            BankButton button;
            button.bank = static_cast<int>(b);
            button.frame = scaled(place, drawn.scale);
            button.cornerRadius = std::min(place.width, place.height) * drawn.scale * 0.22;
            button.fill = current ? DrawColor::accent() : DrawColor::primary(0.09);
            button.stroke = current ? DrawColor::accent() : DrawColor::primary(0.4);
            if (current) button.shadow = DrawColor::accent(0.7);
            button.tooltip = config.bankName(static_cast<std::int64_t>(b));
            drawn.bankButtons.push_back(std::move(button));
        }
    }
    return drawn;
}

void KnobGridModel::recordDrawnFace(double width, double height) const {
    o_.zoom.drawn[o_.engine.layout().shortName] = FaceZoom::Size{width, height};
}

void KnobGridModel::selectBank(int bank) {
    o_.selection.setBank(bank);
}

std::optional<TargetStatus> KnobGridModel::conflictWarning(int s,
                                                           const EncoderMapping& mapping) const {
    if (!o_.engine.layout().isTwister()) return std::nullopt;
    const AppConfig& config = o_.engine.config();
    return KnobCardModel::conflictWarning(mapping, config.conflicts(config.mapping(s)));
}

KnobCardModel KnobGridModel::card(int knob, const CardSpec& spec) const {
    const ControllerLayout& layout = o_.engine.layout();
    const int s = slot(knob);
    const int id = shownID(knob);
    const bool takesValueText = spec.face.has_value() || spec.isInfoBar;
    KnobCardInputs in = KnobCardInputs::read(o_.engine, id, {showsScreenMeters, takesValueText});
    in.faceSize = spec.face;
    in.isHorizontal = spec.isHorizontal;
    in.segments = spec.segments;
    in.isTouched = o_.engine.touchedSlot().get() == s;
    in.automaticLabel = automaticLabel(in.mapping, o_.labels, &o_.engine);
    in.displayedLabel = KnobCardModel::displayedLabel(in.mapping, in.automaticLabel);
    in.conflictWarning = conflictWarning(s, in.mapping);

    KnobCardModel::Context context;
    context.isSelected = knob == selectedKnob();
    context.canPress = layout.canPress(s);
    context.controlName = layout.controlName(s);
    context.isInfoBar = spec.isInfoBar;
    return KnobCardModel(std::move(in), std::move(context));
}

KnobCardModel KnobGridModel::card(int knob) const {
    return card(knob, CardSpec{});
}

KnobCardModel KnobGridModel::infoBar() const {
    // The selection is kept within the layout by its owner; an index outside it shows the
    // first control rather than reading past the engine's state.
    const int count = o_.engine.layout().controlsPerBank;
    const int knob = selectedKnob() >= 0 && selectedKnob() < count ? selectedKnob() : 0;
    CardSpec spec;
    spec.isInfoBar = true;
    return card(knob, spec);
}

KnobScreenView KnobGridModel::faceScreen(int i) const {
    const int id = o_.engine.activeID(slot(i));
    const KnobCardInputs in = KnobCardInputs::read(o_.engine, id, {showsScreenMeters, true});
    const EncoderMapping& m = in.mapping;
    KnobScreenView screen;
    if (m.kind != TargetKind::none || m.isLocked)
        screen.name = !m.name.empty() ? m.name : automaticLabel(m, o_.labels, &o_.engine);
    screen.text = in.valueText;
    if (in.isValueKnown && !m.turnsNothing()) screen.value = in.value / 127.0;
    screen.color = KnobCard(in).displayColor();
    screen.isOn = true;
    return screen;
}

void KnobGridModel::edit(int knob) {
    o_.selection.setKnob(knob);
    if (openInspector) openInspector();
}

void KnobGridModel::announceShown(GridHover& hover) const {
    const std::string& name = o_.engine.layout().shortName;
    hover.showing(name, bank_, o_.zoom.zoom(name));
}

bool KnobGridModel::install(GridHover& hover) {
    hover.onCardClick = [this](int knob, int clickCount, GridHover::CardArea area) {
        cardClicked(knob, clickCount, area);
    };
    return hover.beginMonitoring();
}

void KnobGridModel::cardClicked(int knob, int clickCount, GridHover::CardArea area) {
    if (clickCount >= 2) {
        edit(knob);
    } else if (knob != selectedKnob()) {
        o_.selection.setKnob(knob);
    } else if (isFace() || !isOnControl(knob, area)) {
        o_.panel.setInspector(!*o_.panel.showInspector);
    }
}

bool KnobGridModel::isOnControl(int knob, GridHover::CardArea area) const {
    const EncoderMapping m = o_.engine.config().mapping(shownID(knob));
    switch (area) {
        case GridHover::CardArea::body:
            return false;
        case GridHover::CardArea::labelRow:
            return m.kind == TargetKind::none && !m.isLocked;
        case GridHover::CardArea::corner: {
            const auto& status = o_.engine.layerFeedback().status(m.id);
            if ((status && status->isError) || m.kind == TargetKind::none || m.isLocked)
                return true;
            const AppConfig& config = o_.engine.config();
            return o_.engine.layout().isTwister() &&
                   !config.conflicts(config.mapping(slot(knob))).empty();
        }
    }
    return false;
}

KnobGridModel::KeyResult KnobGridModel::keyPressed(Key key, bool isAutoRepeat) {
    switch (key) {
        case Key::left:
            return move(-1, 0);
        case Key::right:
            return move(1, 0);
        case Key::up:
            return move(0, -1);
        case Key::down:
            return move(0, 1);
        case Key::enter:
            if (openInspector) openInspector();
            return KeyResult::handled;
        case Key::lock:
            return isAutoRepeat ? KeyResult::ignored : toggleLock();
    }
    return KeyResult::ignored;
}

KnobGridModel::KeyResult KnobGridModel::move(int columns, int rows) {
    const ControllerLayout& layout = o_.engine.layout();
    const int rowCount = layout.gridRows();
    const int columnCount = layout.gridColumns();
    std::optional<std::pair<int, int>> from;
    for (int row = 0; row < rowCount && !from; ++row) {
        for (int column = 0; column < columnCount && !from; ++column) {
            if (layout.control(row, column) == selectedKnob()) from = {row, column};
        }
    }
    if (!from || (columns == 0 && rows == 0)) return KeyResult::ignored;
    auto [row, column] = *from;
    while (true) {
        row += rows;
        column += columns;
        if (row < 0 || row >= rowCount || column < 0 || column >= columnCount)
            return KeyResult::ignored;
        if (const auto knob = layout.control(row, column)) {
            o_.selection.setKnob(*knob);
            return KeyResult::handled;
        }
    }
}

KnobGridModel::KeyResult KnobGridModel::toggleLock() {
    const int s = slot(selectedKnob());
    const EncoderMapping m = o_.engine.config().mapping(s);
    if (m.kind != TargetKind::none && !m.isLocked) return KeyResult::ignored;
    KnobClipboard untouched;  // locking and unlocking leave the clipboard alone
    KnobCardModel::perform(
        m.isLocked ? KnobCardModel::Command::unlock : KnobCardModel::Command::lock, o_.engine, s,
        untouched, {});
    return KeyResult::handled;
}

}  // namespace veldrin
