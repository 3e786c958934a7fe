#include "Veldrin/UI/Displays/CheatSheet.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Platform/AtomicFile.h"
#include "Platform/PrivateFolder.h"

namespace veldrin::CheatSheet {
namespace {

// Drawn in points on A4 landscape (842 × 595) with 36-point margins.
constexpr int kResolution = 72;
constexpr double kMargin = 36;
constexpr double kRowHeight = 22;
constexpr double kHeaderHeight = 60;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

void drawHeader(QPainter& painter, const QRectF& area, const CheatSheetContent& content,
                const CheatSheetContent::Page& page) {
    QFont title = painter.font();
    title.setPointSizeF(18);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), 28),
                     Qt::AlignLeft | Qt::AlignVCenter, qs(page.bankName));
    QFont subtitle = painter.font();
    subtitle.setPointSizeF(10);
    subtitle.setBold(false);
    painter.setFont(subtitle);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(area.left(), area.top() + 28, area.width(), 18),
                     Qt::AlignLeft | Qt::AlignVCenter, qs(content.controllerName));
}

// The rows `first` up to `first + count` of a bank's table.
void drawTable(QPainter& painter, const QRectF& area, const CheatSheetContent::Page& page,
               std::size_t first, std::size_t count) {
    const double controlWidth = area.width() * 0.2;
    const double layerWidth = (area.width() - controlWidth) / 2;
    const std::array<double, 3> columns{area.left(), area.left() + controlWidth,
                                        area.left() + controlWidth + layerWidth};
    const std::array<double, 3> widths{controlWidth, layerWidth, layerWidth};
    const auto row = [&](double top, const std::array<QString, 3>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const QRectF cell(columns[i] + 4, top, widths[i] - 8, kRowHeight);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(texts[i], Qt::ElideRight,
                                                              static_cast<int>(cell.width())));
        }
    };
    QFont font = painter.font();
    font.setPointSizeF(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    double top = area.top();
    row(top, {QStringLiteral("Control"), QStringLiteral("Does"), QStringLiteral("With Shift")});
    top += kRowHeight;
    painter.setPen(QPen(QColor(0, 0, 0), 0.8));
    painter.drawLine(QPointF(area.left(), top), QPointF(area.right(), top));
    font.setBold(false);
    painter.setFont(font);
    bool shaded = false;
    for (std::size_t i = first; i < std::min(page.rows.size(), first + count); ++i) {
        const CheatSheetContent::Row& line = page.rows[i];
        if (shaded)
            painter.fillRect(QRectF(area.left(), top, area.width(), kRowHeight),
                             QColor(242, 242, 242));
        shaded = !shaded;
        painter.setPen(Qt::black);
        row(top, {qs(line.control), qs(line.main), qs(line.shift)});
        top += kRowHeight;
    }
}

}  // namespace

QByteArray render(const CheatSheetContent& content) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(qs(CheatSheetContent::fileName(content.controllerName)).chopped(4));
        writer.setCreator(QStringLiteral("Veldrin"));
        QPainter painter;
        if (!painter.begin(&writer)) return {};
        const QRectF page(0, 0, writer.width(), writer.height());
        const QRectF area = page.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const QRectF table = area.adjusted(0, kHeaderHeight, 0, 0);
        // A bank longer than a page goes on over the next pages, its header repeated.
        const auto perPage =
            static_cast<std::size_t>(std::max(1.0, std::floor(table.height() / kRowHeight) - 1));
        bool firstPage = true;
        for (const CheatSheetContent::Page& bank : content.pages) {
            for (std::size_t first = 0; first < bank.rows.size(); first += perPage) {
                if (!firstPage) writer.newPage();
                firstPage = false;
                drawHeader(painter, area, content, bank);
                drawTable(painter, table, bank, first, perPage);
            }
        }
        if (content.pages.empty()) {
            drawHeader(painter, area, content, {"No controls in use", {}});
        }
        painter.end();
    }
    return bytes;
}

std::optional<std::string> makePDF(const ControlEngine& engine,
                                   const std::optional<std::string>& folder) {
    const std::string where = folder.value_or(PrivateFolder::runtimeFolder());
    if (!PrivateFolder::make(where)) return std::nullopt;
    const CheatSheetContent content = CheatSheetContent::of(engine);
    const QByteArray bytes = render(content);
    if (bytes.isEmpty()) return std::nullopt;
    const std::string path =
        (std::filesystem::path(where) / CheatSheetContent::fileName(content.controllerName))
            .string();
    if (!AtomicFile::write(path, std::string_view(bytes.constData(), bytes.size()))) {
        return std::nullopt;
    }
    return path;
}

}  // namespace veldrin::CheatSheet
