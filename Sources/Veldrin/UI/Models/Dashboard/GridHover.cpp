#include "Veldrin/UI/Models/Dashboard/GridHover.h"

namespace veldrin {

GridHover::CardArea GridHover::area(const GridRect& frame, GridPoint p) {
    if (p.y > frame.maxY() - kLabelRowHeight) return CardArea::labelRow;
    if (p.x > frame.maxX() - kCornerSize && p.y < frame.minY() + kCornerSize) {
        return CardArea::corner;
    }
    return CardArea::body;
}

void GridHover::showing(const std::string& layoutName, int bank, double zoom) {
    Shown now{layoutName, bank, zoom};
    if (shown_ == now) return;
    shown_ = std::move(now);
    cardFrames_.clear();
}

std::optional<std::pair<int, GridRect>> GridHover::cardAt(GridPoint p) const {
    for (const auto& [knob, frame] : cardFrames_) {
        if (frame.contains(p)) return std::pair{knob, frame};
    }
    return std::nullopt;
}

bool GridHover::isOnCard(GridPoint p) const {
    return cardAt(p).has_value();
}

void GridHover::handleClick(GridPoint p, int clickCount) const {
    const auto hit = cardAt(p);
    if (!hit || !onCardClick) return;
    onCardClick(hit->first, clickCount, area(hit->second, p));
}

}  // namespace veldrin
