#include "toolbar_images.h"

#include <QPainter>
#include <QPolygonF>

#include <vector>

namespace kadromir::ui {
namespace {

// The drawing's canvas: 48 units a side; a 16-pixel image makes each unit a third of a
// pixel, so the outlines are one pixel at 16 and three at 48.
constexpr double Canvas = 48;
constexpr double Outline = 3;

struct Shape {
    std::vector<QPointF> Points;
    QRgb Fill;
    QRgb Edge;
};

constexpr QRgb FolderBack = 0xD9A43A, FolderFront = 0xF2C65A, FolderEdge = 0x8A5E10;
constexpr QRgb Arrow = 0x3A7BD5, ArrowEdge = 0x1D4E99;

std::vector<Shape> Description(ToolbarImage image) {
    // An arrow pointing left; forward is its mirror image.
    const std::vector<QPointF> back{{4, 24},  {22, 6},  {22, 16}, {44, 16},
                                    {44, 32}, {22, 32}, {22, 42}};
    switch (image) {
    case ToolbarImage::OpenFile:
        return {{{{4, 9}, {18, 9}, {22, 13}, {42, 13}, {42, 40}, {4, 40}}, FolderBack, FolderEdge},
                {{{4, 40}, {11, 20}, {46, 20}, {39, 40}}, FolderFront, FolderEdge}};
    case ToolbarImage::Back:
        return {{back, Arrow, ArrowEdge}};
    case ToolbarImage::Forward: {
        std::vector<QPointF> forward;
        for (const QPointF& point : back) {
            forward.emplace_back(Canvas - point.x(), point.y());
        }
        return {{forward, Arrow, ArrowEdge}};
    }
    }
    return {};
}

} // namespace

QImage RenderToolbarImage(ToolbarImage image, int side) {
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / Canvas, side / Canvas);
    for (const Shape& shape : Description(image)) {
        painter.setBrush(QColor(shape.Fill));
        QPen pen{QColor(shape.Edge)};
        pen.setWidthF(Outline);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawPolygon(QPolygonF(QList<QPointF>(shape.Points.begin(), shape.Points.end())));
    }
    painter.end();
    return drawn;
}

} // namespace kadromir::ui
