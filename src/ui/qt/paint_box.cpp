// The paint box on Qt: an opaque child widget painted by its handler through QPainter.
#include "ui/paint_box.h"

#include "form_window.h"
#include "native.h"
#include "ui/menu.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStaticText>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace kadromir::ui {
namespace {

// One line of text elided to a width and laid out, kept for the paints that follow.
struct Caption {
    QStaticText Text;
    QSizeF Size;
};

class CaptionCache {
  public:
    const Caption& Find(const std::string& text, int width, const QPainter& painter) {
        std::string key = text;
        key.append(1, '\0').append(std::to_string(width));
        if (painter.font() != Font) {
            Kept.clear();
            Font = painter.font();
        }
        if (const auto found = Kept.find(key); found != Kept.end()) {
            return found->second;
        }
        if (Kept.size() >= Most) {
            Kept.clear();
        }
        const QString shown =
            painter.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, width);
        Caption caption{QStaticText(shown), {}};
        caption.Text.setTextFormat(Qt::PlainText);
        caption.Text.prepare(QTransform(), painter.font());
        caption.Size = caption.Text.size();
        return Kept.emplace(std::move(key), std::move(caption)).first->second;
    }

  private:
    // More than the names a screen of the smallest tiles shows on the largest display.
    static constexpr std::size_t Most = 8192;
    QFont Font;
    std::unordered_map<std::string, Caption> Kept;
};

class QtCanvas final : public Canvas {
  public:
    QtCanvas(QPainter& painter, const QWidget& box, const QRect& part, CaptionCache& captions)
        : Painter(painter), Box(box), Part(part), Captions(captions) {}
    void StretchDraw(const Image& image, const Rect& target) override {
        if (image.Empty() || target.Width <= 0 || target.Height <= 0) {
            return;
        }
        // The pixels as they are, no copy: the image outlives the paint.
        const QImage view(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width,
                          image.Height, image.Width * 4, QImage::Format_RGB32);
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Painter.setCompositionMode(QPainter::CompositionMode_Source);
        Painter.drawImage(QRect(target.Left, target.Top, target.Width, target.Height), view);
    }

    void StretchDrawIndexed(const IndexedImageView& image, const Rect& target) override {
        if (image.Empty() || target.Width <= 0 || target.Height <= 0) {
            return;
        }
        std::array<QRgb, 256> colours;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            colours[i] = 0xFF000000u | (i < image.Palette.size() ? image.Palette[i] : 0u);
        }
        if (IndicesIntoStore(image, target, colours)) {
            return;
        }
        QImage view(image.Indices.data(), image.Width, image.Height, image.Width,
                    QImage::Format_Indexed8);
        view.setColorTable(QList<QRgb>(colours.begin(), colours.end()));
        Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        Painter.setCompositionMode(QPainter::CompositionMode_Source);
        Painter.drawImage(QRect(target.Left, target.Top, target.Width, target.Height), view);
    }

    Rect PaintedPart() const override { return {Part.x(), Part.y(), Part.width(), Part.height()}; }

    Size PixelSize() const override {
        const qreal ratio = Box.devicePixelRatioF();
        return {qRound(Box.width() * ratio), qRound(Box.height() * ratio)};
    }

    void StretchDrawPixels(const Image& image, const Rect& target) override {
        // The painter counts logical pixels: scaled back by the display's ratio, a
        // coordinate is a device pixel.
        const qreal ratio = Box.devicePixelRatioF();
        Painter.save();
        Painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        if (!ExpandIntoStore(image, target)) {
            StretchDraw(image, target);
        }
        Painter.restore();
    }

    void FillPixels(const Rect& target, std::uint32_t colour) override {
        if (target.Width <= 0 || target.Height <= 0) {
            return;
        }
        const qreal ratio = Box.devicePixelRatioF();
        Painter.save();
        Painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        FillRect(target, colour);
        Painter.restore();
    }

    void FillRect(const Rect& target, std::uint32_t colour) override {
        Painter.fillRect(QRect(target.Left, target.Top, target.Width, target.Height),
                         QColor::fromRgb(colour));
    }
    void DrawCaption(const Rect& box, const std::string& text, std::uint32_t colour) override {
        // Laid out once for its text and width: a screen of names is drawn again at
        // each step, and the layout costs many times the drawing.
        const Caption& caption = Captions.Find(text, box.Width, Painter);
        Painter.setPen(QColor::fromRgb(colour));
        Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Painter.drawStaticText(QPointF(box.Left + (box.Width - caption.Size.width()) / 2,
                                       box.Top + (box.Height - caption.Size.height()) / 2),
                               caption.Text);
    }
    void DrawNote(const Rect& box, const std::string& text, std::uint32_t colour) override {
        Painter.setPen(QColor::fromRgb(colour));
        Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Painter.drawText(QRect(box.Left, box.Top, box.Width, box.Height),
                         Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(text));
    }

  private:
    // Where the painter draws: an image of 32-bit pixels (the window's store), reached
    // from the painter's coordinates through a scale and a shift alone; and the part of
    // it this paint may write. None where Qt must draw.
    struct Store {
        QImage* Pixels = nullptr;
        QTransform ToStore;
        QRect Writable;
    };
    std::optional<Store> DirectStore() const {
        QPaintEngine* engine = Painter.paintEngine();
        QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
        if (device == nullptr || device->devType() != QInternal::Image || Painter.hasClipping()) {
            return std::nullopt;
        }
        auto& store = *static_cast<QImage*>(device);
        const QImage::Format format = store.format();
        const QTransform toStore = Painter.deviceTransform();
        if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
             format != QImage::Format_ARGB32_Premultiplied) ||
            toStore.type() > QTransform::TxScale) {
            return std::nullopt;
        }
        QRect writable = store.rect();
        if (const QRegion clip = engine->systemClip(); !clip.isEmpty()) {
            writable &= clip.boundingRect();
        }
        return Store{&store, toStore, writable};
    }
    // The target in the store's pixels, where its edges fall on whole pixels.
    static std::optional<QRect> WholePixels(const QTransform& toStore, const Rect& target) {
        const QRectF mapped =
            toStore.mapRect(QRectF(target.Left, target.Top, target.Width, target.Height));
        const QRect whole(qRound(mapped.left()), qRound(mapped.top()), qRound(mapped.width()),
                          qRound(mapped.height()));
        const auto near = [](qreal a, int b) { return std::abs(a - b) < 1e-6; };
        if (!near(mapped.left(), whole.left()) || !near(mapped.top(), whole.top()) ||
            !near(mapped.width(), whole.width()) || !near(mapped.height(), whole.height())) {
            return std::nullopt;
        }
        return whole;
    }

    // A whole multiple written straight into the window's pixels: each picture pixel's
    // run set once, each repeated row copied, where Qt's scaled blit would sample every
    // device pixel (the most of a full-screen step's time). Only where the painter draws
    // into an image of 32-bit pixels with nothing but a shift; false leaves it to Qt.
    bool ExpandIntoStore(const Image& image, const Rect& target) {
        const std::optional<Store> into = DirectStore();
        const int multiple = image.Empty() ? 0 : target.Width / image.Width;
        if (!into || into->ToStore.type() > QTransform::TxTranslate || multiple < 1 ||
            target.Width != multiple * image.Width || target.Height != multiple * image.Height) {
            return false;
        }
        const std::optional<QRect> placed = WholePixels(into->ToStore, target);
        if (!placed) {
            return false;
        }
        const int left = placed->left(), top = placed->top();
        const QRect area = *placed & into->Writable;
        QImage& store = *into->Pixels;
        const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
        uchar* const pixels = store.bits(); // once: each scanLine() would check for sharing
        const QRgb* made = nullptr;         // the last row set from the picture
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* row =
                reinterpret_cast<QRgb*>(pixels + static_cast<qsizetype>(y) * store.bytesPerLine());
            if (made != nullptr && (y - top) % multiple != 0) {
                std::memcpy(row + area.left(), made + area.left(), rowBytes);
                continue;
            }
            const std::uint32_t* source =
                image.Pixels.data() + static_cast<std::size_t>((y - top) / multiple) * image.Width;
            for (int x = area.left(); x <= area.right();) {
                const int column = (x - left) / multiple;
                const int end = std::min(area.right() + 1, left + (column + 1) * multiple);
                std::fill(row + x, row + end, source[column] | 0xFF000000u);
                x = end;
            }
            made = row;
        }
        return true;
    }

    // Indices drawn a pixel for a pixel straight into the window's pixels through the
    // palette: no picture of 32-bit pixels made on the way. False leaves it to Qt.
    bool IndicesIntoStore(const IndexedImageView& image, const Rect& target,
                          const std::array<QRgb, 256>& colours) {
        const std::optional<Store> into = DirectStore();
        const std::optional<QRect> placed =
            into ? WholePixels(into->ToStore, target) : std::nullopt;
        if (!placed || placed->width() != image.Width || placed->height() != image.Height) {
            return false;
        }
        const QRect area = *placed & into->Writable;
        QImage& store = *into->Pixels;
        uchar* const pixels = store.bits();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* row =
                reinterpret_cast<QRgb*>(pixels + static_cast<qsizetype>(y) * store.bytesPerLine());
            const std::uint8_t* source = image.Indices.data() +
                                         static_cast<std::size_t>(y - placed->top()) *
                                             static_cast<std::size_t>(image.Width) +
                                         (area.left() - placed->left());
            for (int x = area.left(); x <= area.right(); ++x) {
                row[x] = colours[*source++];
            }
        }
        return true;
    }

    QPainter& Painter;
    const QWidget& Box;
    QRect Part;
    CaptionCache& Captions;
};

class PaintWidget final : public QWidget {
  public:
    PaintWidget(QWidget& parent, PaintBox& box) : QWidget(&parent), Box(box) {
        // Every paint covers the whole box, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        Still.setSingleShot(true);
        Still.setInterval(StillMs);
        QObject::connect(&Still, &QTimer::timeout, this, [this] {
            if (HidesPointer) {
                setCursor(Qt::BlankCursor);
            }
        });
    }

    // The pointer hides after it has been still this long.
    static constexpr int StillMs = 1000;
    void HidePointerWhenStill(bool hides) {
        HidesPointer = hides;
        setMouseTracking(hides);
        unsetCursor();
        if (hides) {
            Still.start();
        } else {
            Still.stop();
        }
    }
    bool HidesPointerWhenStill() const { return HidesPointer; }

  protected:
    void paintEvent(QPaintEvent* event) override {
        if (Box.OnPaint) {
            QPainter painter(this);
            QtCanvas canvas(painter, *this, event->rect(), Captions);
            Box.OnPaint(canvas);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && Box.OnClick) {
            Box.OnClick({event->position().toPoint().x(), event->position().toPoint().y()});
        }
        QWidget::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (HidesPointer) {
            unsetCursor();
            Still.start();
        }
        QWidget::mouseMoveEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && Box.OnDoubleClick) {
            Box.OnDoubleClick({event->position().toPoint().x(), event->position().toPoint().y()});
        }
    }
    void wheelEvent(QWheelEvent* event) override {
        // Notches of 120, as the wheel's angle gives them; a touch pad's fractions add up.
        WheelAngle += event->angleDelta().y();
        const int notches = WheelAngle / 120;
        WheelAngle -= notches * 120;
        if (notches != 0 && Box.OnWheel) {
            Box.OnWheel(notches);
        }
        event->accept();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (Box.OnResize) {
            Box.OnResize();
        }
    }

  private:
    PaintBox& Box;
    CaptionCache Captions;
    int WheelAngle = 0;
    bool HidesPointer = false;
    QTimer Still;
};

} // namespace

struct PaintBox::Native {
    QPointer<QWidget> Widget;
    Menu* ContextMenu = nullptr;
};

PaintBox::PaintBox(Form& form) : Impl(std::make_unique<Native>()) {
    Impl->Widget = new PaintWidget(form.Window().Client(), *this);
}

PaintBox::~PaintBox() {
    // The widget goes with the box: no paint may reach a box that has gone.
    delete Impl->Widget.data();
}

Rect PaintBox::Bounds() const {
    const QRect bounds = Impl->Widget ? Impl->Widget->geometry() : QRect();
    return {bounds.x(), bounds.y(), bounds.width(), bounds.height()};
}

void PaintBox::SetBounds(const Rect& bounds) {
    if (Impl->Widget) {
        Impl->Widget->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    }
}

double PaintBox::PixelRatio() const {
    return Impl->Widget ? Impl->Widget->devicePixelRatioF() : 1.0;
}

void PaintBox::Repaint() {
    if (Impl->Widget) {
        Impl->Widget->repaint();
    }
}

void PaintBox::RepaintPixels(const Rect& part) {
    if (Impl->Widget) {
        // The logical pixels that hold every device pixel of the part.
        const qreal ratio = Impl->Widget->devicePixelRatioF();
        const int left = qFloor(part.Left / ratio), top = qFloor(part.Top / ratio);
        const int right = qCeil((part.Left + part.Width) / ratio);
        const int bottom = qCeil((part.Top + part.Height) / ratio);
        Impl->Widget->repaint(left, top, right - left, bottom - top);
    }
}

void PaintBox::RepaintPart(const Rect& part) {
    if (Impl->Widget) {
        Impl->Widget->repaint(part.Left, part.Top, part.Width, part.Height);
    }
}

bool PaintBox::ScrollPixels(int dy) {
    QWidget* const widget = Impl->Widget;
    if (widget == nullptr || !widget->isVisible()) {
        return false;
    }
    const qreal ratio = widget->devicePixelRatioF();
    if (ratio != std::floor(ratio)) {
        return false;
    }
    // Qt copies the pixels within its backing store and joins the uncovered strip to the
    // next paint.
    widget->scroll(0, dy);
    return true;
}

void PaintBox::SetContextMenu(Menu& menu) {
    Impl->ContextMenu = &menu;
    AttachContextMenu(*Impl->Widget, menu);
}

void PaintBox::ShowContextMenu(const Point& at) {
    if (Impl->ContextMenu != nullptr) {
        const QPoint global = Impl->Widget->mapToGlobal(QPoint(at.X, at.Y));
        Impl->ContextMenu->ShowPopup({global.x(), global.y()}, true);
    }
}

void PaintBox::SetAccessibleName(const std::string& name) {
    const QString text = QString::fromStdString(name);
    if (Impl->Widget->accessibleName() != text) {
        Impl->Widget->setAccessibleName(text); // tells a listening screen reader
    }
}

std::string PaintBox::AccessibleName() const {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Impl->Widget);
    return accessible ? accessible->text(QAccessible::Name).toStdString() : std::string();
}

void PaintBox::SetPointerHidesWhenStill(bool hides) {
    if (auto* widget = static_cast<PaintWidget*>(Impl->Widget.data());
        widget && widget->HidesPointerWhenStill() != hides) {
        widget->HidePointerWhenStill(hides);
    }
}

bool PaintBox::PointerHidesWhenStill() const {
    const auto* widget = static_cast<const PaintWidget*>(Impl->Widget.data());
    return widget && widget->HidesPointerWhenStill();
}

QWidget& PaintBoxWidget(const PaintBox& box) {
    return *box.Parts().Widget;
}

} // namespace kadromir::ui
