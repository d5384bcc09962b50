// The folder overview in the viewer's window: the keys and the mouse, what a tile
// holds, the title, the scale kept in the settings, and the overview with the slide
// show and the refresh.
#include "app/folder_overview.h"
#include "app/viewer_window.h"
#include "base/code_pages.h"
#include "formats/scr_decoder.h"
#include "overview/tile.h"
#include "picture_encoder.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"
#include "ui/action_list.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/paint_box.h"
#include "ui/qt/form_window.h"
#include "ui/qt/native.h"
#include "ui/toolbar.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace kadromir;

namespace {

StartupContext Context(const std::string& config, const std::string& picture) {
    StartupContext context;
    context.ConfigFilePath = config;
    context.Arguments = {"kadromir", picture};
    context.WorkingDirectory = "/";
    return context;
}

// A picture of its own: stripes whose colours and border depend on `seed`.
struct Stripes {
    explicit Stripes(int seed) : Indices(256 * 256) {
        for (std::size_t i = 0; i < Indices.size(); ++i) {
            Indices[i] =
                static_cast<std::uint8_t>((i / 256 / (4 + seed) + i % 256 / 16 + seed) % 16);
        }
        for (int c = 0; c < 16; ++c) {
            Palette[static_cast<std::size_t>(c)] =
                static_cast<ColourCode>((c * 37 + seed * 11) & 0xFF);
        }
        Palette[0] = static_cast<ColourCode>(seed * 5); // the border
    }
    std::vector<std::uint8_t> Spr() const {
        return encoder::EncodeSpr(Palette,
                                  encoder::PlanesFromIndices(Indices, PlaneOrder::Mirrored));
    }
    // Pixel (x, y) of the picture at `side` pixels a side: the middle of the block it
    // stands for, as the converter's thumbnails sample.
    QRgb Pixel(int x, int y, int side) const {
        const int column = (2 * x + 1) * 256 / (2 * side), row = (2 * y + 1) * 256 / (2 * side);
        return ColourCodeTable::BackgroundForm
            [Palette[Indices[static_cast<std::size_t>(row * 256 + column)]]];
    }
    // The colour the viewer fills the window with around the picture.
    QRgb Border() const { return ColourCodeTable::BackgroundForm[Palette[0]]; }

    std::vector<std::uint8_t> Indices;
    std::array<ColourCode, 16> Palette{};
};

std::vector<std::uint8_t> Picture(int seed) {
    return Stripes(seed).Spr();
}

// What a paint draws, in order.
class RecordingCanvas : public ui::Canvas {
  public:
    struct Caption {
        ui::Rect Box;
        std::string Text;
    };
    void StretchDraw(const ui::Image& image, const ui::Rect& target) override {
        Drawn.push_back({image.Width, target});
    }
    void StretchDrawIndexed(const ui::IndexedImageView& image, const ui::Rect& target) override {
        Drawn.push_back({image.Width, target});
    }
    ui::Rect PaintedPart() const override { return Part; }
    void FillRect(const ui::Rect& target, std::uint32_t colour) override {
        Filled.push_back({target, colour});
    }
    void DrawCaption(const ui::Rect& box, const std::string& text, std::uint32_t) override {
        Captions.push_back({box, text});
    }
    void DrawNote(const ui::Rect& box, const std::string& text, std::uint32_t) override {
        Captions.push_back({box, text});
    }
    ui::Size PixelSize() const override { return {}; }
    void StretchDrawPixels(const ui::Image& image, const ui::Rect& target) override {
        Drawn.push_back({image.Width, target});
    }
    void FillPixels(const ui::Rect& target, std::uint32_t colour) override {
        Filled.push_back({target, colour});
    }
    int FilledWith(std::uint32_t colour) const {
        int n = 0;
        for (const auto& [rect, c] : Filled) {
            n += c == colour;
        }
        return n;
    }
    ui::Rect Part{0, 0, 1 << 20, 1 << 20};
    std::vector<std::pair<int, ui::Rect>> Drawn;
    std::vector<std::pair<ui::Rect, std::uint32_t>> Filled;
    std::vector<Caption> Captions;
};

} // namespace

class FolderOverviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test_support::TempDir> Dir;
    ViewerWindow* Viewer = nullptr;

    // A viewer on `picture` of the folder, shown and active, its client area 620 x 500:
    // four columns of 128-pixel tiles, two rows in view.
    void Open(const std::string& picture) {
        Viewer = &BuildViewerWindow(Context(Dir->Path() + "Кадромир.кфг", Dir->Path() + picture));
        Viewer->Ui().Form->SetClientSize(620, 500);
        Viewer->Ui().Form->Show();
        Viewer->Ui().Form->Activate();
        QVERIFY(QTest::qWaitForWindowActive(&Viewer->Ui().Form->Window()));
    }
    QWidget& Window() { return Viewer->Ui().Form->Window(); }
    QWidget& Area() { return ui::PaintBoxWidget(*Viewer->Ui().DrawingArea); }
    QString Title() { return QString::fromStdString(Viewer->Ui().Form->Caption()); }
    void Key(int key) { QTest::keyClick(&Window(), static_cast<Qt::Key>(key)); }
    // Every tile of the folder decoded and kept.
    bool AllKept(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!Viewer->Overview().KeptTile(i)) {
                return false;
            }
        }
        return true;
    }
    // The pixels of tile `index` (of the first rows, unscrolled) on screen that are not
    // `expected(x, y, side)`: each of the tile's `side` device pixels a side shows the
    // picture's own pixel that the converter's sampling at that side takes.
    // With `onScreen`, read from the pixels the window keeps for the screen (what its
    // paints left there), not from a paint of the whole area made for the test.
    int WrongTilePixels(int index, const std::function<QRgb(int x, int y, int side)>& expected,
                        bool onScreen = false) {
        const double ratio = Viewer->Ui().DrawingArea->PixelRatio();
        const auto device = [ratio](int logical) {
            return static_cast<int>(std::lround(logical * ratio));
        };
        const QImage shown =
            onScreen ? OnScreen() : Area().grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.isNull()) {
            return -1;
        }
        const OverviewLayout& layout = Viewer->Overview().Layout();
        const int side = device(layout.Side());
        const CellBounds picture = layout.Picture(index, 0);
        int wrong = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                wrong += shown.pixel(device(picture.Left) + x, device(picture.Top) + y) !=
                         expected(x, y, side);
            }
        }
        return wrong;
    }
    // The area's pixels the window keeps for the screen: what its paints left there.
    QImage OnScreen() {
        QPaintDevice* kept = Window().backingStore()->paintDevice();
        if (kept->devType() != QInternal::Image) {
            return {};
        }
        const double ratio = Viewer->Ui().DrawingArea->PixelRatio();
        const auto device = [ratio](int logical) {
            return static_cast<int>(std::lround(logical * ratio));
        };
        const QPoint offset = Area().mapTo(&Window(), QPoint(0, 0));
        return static_cast<QImage*>(kept)
            ->copy(device(offset.x()), device(offset.y()), device(Area().width()),
                   device(Area().height()))
            .convertToFormat(QImage::Format_RGB32);
    }
    void WriteNumbered(int count) {
        for (int i = 0; i < count; ++i) {
            Dir->Write(QString("p%1.spr").arg(i, 2, 10, QChar('0')).toStdString(), Picture(i));
        }
    }

  private slots:
    void init() { Dir = std::make_unique<test_support::TempDir>(); }
    void cleanup() {
        if (Viewer != nullptr) {
            delete &Window();
            Viewer = nullptr;
        }
        Dir.reset();
    }

    // Enter shows the list with the current picture selected and names it in the title;
    // the overview takes the client area below the toolbar; Esc brings the picture back
    // as it was, and the letter commands with it.
    void EnterShowsTheFolderAndEscBringsThePictureBack() {
        for (const char* name : {"a.spr", "b.spr", "c.spr"}) {
            Dir->Write(name, Picture(1));
        }
        Dir->Write("d.rmb", std::vector<std::uint8_t>(100, 0x11));
        Open("b.spr");
        const ui::Rect pictureArea = Viewer->Ui().DrawingArea->Bounds();
        QCOMPARE(Title(), QString("Кадромир : 2/4  b.spr"));
        Key(Qt::Key_Return);
        QVERIFY(Viewer->OverviewShown());
        QCOMPARE(Title(), QString("Кадромир : 2/4  b.spr"));
        const int top = Viewer->Ui().Toolbar->Height();
        QVERIFY(top > 0);
        QCOMPARE(Viewer->Ui().DrawingArea->Bounds(),
                 (ui::Rect{0, top, Viewer->Ui().Form->ClientWidth(),
                           Viewer->Ui().Form->ClientHeight() - top}));
        QVERIFY(!Viewer->Ui().CentreAction->Enabled() && !Viewer->Ui().OpenAction->Enabled());
        Key(Qt::Key_Right);
        QCOMPARE(Title(), QString("Кадромир : 3/4  c.spr"));
        Key(Qt::Key_Escape);
        QVERIFY(!Viewer->OverviewShown());
        QCOMPARE(Title(), QString("Кадромир : 2/4  b.spr"));
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "b.spr");
        QCOMPARE(Viewer->Ui().DrawingArea->Bounds(), pictureArea);
        QVERIFY(Viewer->Ui().CentreAction->Enabled() && Viewer->Ui().OpenAction->Enabled());
        // The menu command does what Enter does, both ways.
        Viewer->Ui().MainMenu->Click(8);
        QVERIFY(Viewer->OverviewShown());
        Key(Qt::Key_Right);
        Viewer->Ui().MainMenu->Click(8);
        QVERIFY(!Viewer->OverviewShown());
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "c.spr");
        QCOMPARE(Title(), QString("Кадромир : 3/4  c.spr"));
    }

    void KeysMoveTheSelection_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selected");
        // From p01 among 30: four columns, two rows a page.
        QTest::newRow("Right") << QList<int>{Qt::Key_Right} << 2;
        QTest::newRow("Left") << QList<int>{Qt::Key_Left} << 0;
        QTest::newRow("Left at the first stays") << QList<int>{Qt::Key_Left, Qt::Key_Left} << 0;
        QTest::newRow("Down a row") << QList<int>{Qt::Key_Down} << 5;
        QTest::newRow("Up from the first row stays") << QList<int>{Qt::Key_Up} << 1;
        QTest::newRow("Up to the first") << QList<int>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Up} << 0;
        QTest::newRow("End") << QList<int>{Qt::Key_End} << 29;
        QTest::newRow("End, Right stays") << QList<int>{Qt::Key_End, Qt::Key_Right} << 29;
        QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
        QTest::newRow("Page Down") << QList<int>{Qt::Key_PageDown} << 9;
        QTest::newRow("End, Page Up") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 21;
        QTest::newRow("Down past the last row") << QList<int>{Qt::Key_End, Qt::Key_Down} << 29;
    }
    void KeysMoveTheSelection() {
        QFETCH(QList<int>, keys);
        QFETCH(int, selected);
        WriteNumbered(30);
        Open("p01.spr");
        Key(Qt::Key_Return);
        QCOMPARE(Viewer->Overview().Layout().Columns(), 4);
        QCOMPARE(Viewer->Overview().Layout().RowsInView(), 2);
        for (const int key : keys) {
            Key(key);
        }
        QCOMPARE(Viewer->Overview().Selected(), std::optional<std::size_t>(selected));
        QCOMPARE(Title(), QString("Кадромир : %1/30  p%2.spr")
                              .arg(selected + 1)
                              .arg(selected, 2, 10, QChar('0')));
        // The selection is in view, whole.
        const CellBounds cell =
            Viewer->Overview().Layout().Cell(selected, Viewer->Overview().ScrollPosition());
        QVERIFY(cell.Top >= 0 &&
                cell.Top + cell.Height <= Viewer->Ui().DrawingArea->Bounds().Height);
        // Enter opens it: the same road as any open, the picture view with its title.
        Key(Qt::Key_Return);
        QVERIFY(!Viewer->OverviewShown());
        QCOMPARE(Viewer->Navigation().CurrentFile(),
                 Dir->Path() + QString("p%1.spr").arg(selected, 2, 10, QChar('0')).toStdString());
        QCOMPARE(Viewer->Navigation().CurrentEntry(), std::optional<std::size_t>(selected));
    }

    // The keypad's Enter does what Enter does: the overview, then the selected picture.
    void TheKeypadsEnter() {
        WriteNumbered(3);
        Open("p00.spr");
        QTest::keyClick(&Window(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(Viewer->OverviewShown());
        Key(Qt::Key_Right);
        QTest::keyClick(&Window(), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!Viewer->OverviewShown());
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "p01.spr");
    }

    // A tile is the decoder's picture at the tile's size on its own border colour, its
    // name under it; a refused file's tile says why; a tile not decoded yet is a frame.
    void TilesHoldTheDecodersPicturesBordersAndNames() {
        Dir->Write("a.spr", Picture(1));
        Dir->Write("b.spr", Picture(2));
        Dir->Write("c.rmb", std::vector<std::uint8_t>(100, 0x11));
        Dir->Write("Д.spr", Picture(3));
        Open("a.spr");
        QCOMPARE(QRgb(Viewer->Ui().Form->BackgroundColour()), Stripes(1).Border());
        Key(Qt::Key_Return);
        // At once each tile is its picture, its refusal, or (not come yet) an empty frame,
        // with its name: the workers may already have decoded some on a busy machine.
        {
            RecordingCanvas canvas;
            Viewer->Overview().Paint(canvas);
            const int pending = canvas.FilledWith(OverviewColour::Pending) / 4;
            const int refused = canvas.FilledWith(OverviewColour::Refused);
            QCOMPARE(static_cast<int>(canvas.Drawn.size()) + refused + pending, 4);
            QVERIFY(canvas.Captions.size() >= std::size_t(4));
        }
        QTRY_VERIFY(AllKept(4));
        RecordingCanvas canvas;
        Viewer->Overview().Paint(canvas);
        QCOMPARE(canvas.FilledWith(OverviewColour::Pending), 0);
        QCOMPARE(canvas.Drawn.size(), std::size_t(3));
        const Tile refused = DecodeTile(Dir->Path() + "c.rmb", 128);
        QVERIFY(refused.Refused && !refused.Refusal.empty());
        std::vector<std::string> captions;
        for (const auto& caption : canvas.Captions) {
            captions.push_back(caption.Text);
        }
        QCOMPARE(captions,
                 (std::vector<std::string>{"a.spr", "b.spr", refused.Refusal, "c.rmb", "Д.spr"}));
        // The pixels on screen, each the picture's own pixel that the converter's sampling
        // takes, on the border colour the viewer fills its window with; the refused
        // file's tile is plain.
        // In the display's device pixels: on a scaled display (QT_SCALE_FACTOR) the tiles
        // are decoded at their size there, a sample a pixel.
        const auto wrongPixels = [this] {
            const QImage shown = Area().grab().toImage().convertToFormat(QImage::Format_RGB32);
            const double ratio = Viewer->Ui().DrawingArea->PixelRatio();
            const auto device = [ratio](int logical) {
                return static_cast<int>(std::lround(logical * ratio));
            };
            const int side = device(128);
            const OverviewLayout& layout = Viewer->Overview().Layout();
            int wrong = 0;
            const std::pair<int, int> seeds[] = {{0, 1}, {1, 2}, {3, 3}}; // tile, picture
            for (const auto& [i, seed] : seeds) {
                const Stripes stripes(seed);
                const CellBounds picture = layout.Picture(i, 0);
                const CellBounds cell = layout.Cell(i, 0);
                wrong +=
                    shown.pixel(device(cell.Left + 2), device(cell.Top + 2)) != stripes.Border();
                wrong += shown.pixel(device(cell.Left + cell.Width - 3),
                                     device(picture.Top + 64)) != stripes.Border();
                for (int y = 0; y < side; ++y) {
                    for (int x = 0; x < side; ++x) {
                        wrong += shown.pixel(device(picture.Left) + x, device(picture.Top) + y) !=
                                 stripes.Pixel(x, y, side);
                    }
                }
            }
            const CellBounds refused = layout.Cell(2, 0);
            wrong += shown.pixel(device(refused.Left + 2), device(refused.Top + 2)) !=
                     QRgb(OverviewColour::Refused);
            return wrong;
        };
        QTRY_COMPARE(wrongPixels(), 0);
    }

    // Tiles that come after the screen was shown reach the screen in every row they came
    // to: the pixels the window keeps for the screen, not a paint made for the test.
    void TilesThatComeLaterReachTheScreenInEveryRow() {
        WriteNumbered(8); // two rows of four
        Open("p00.spr");
        QTRY_COMPARE(Title(), QString("Кадромир : 1/8  p00.spr"));
        Key(Qt::Key_Return);
        QTRY_VERIFY(AllKept(8));
        // Every picture rewritten under its name: the refresh renews the tiles in view,
        // which the screen shows as they were until the new ones come, all at once.
        for (int i = 0; i < 8; ++i) {
            Dir->Write(QString("p%1.spr").arg(i, 2, 10, QChar('0')).toStdString(), Picture(i + 20));
        }
        const std::uint64_t before = Viewer->Overview().TilesDecoded();
        Viewer->RefreshTick();
        QTRY_COMPARE(Viewer->Overview().TilesDecoded(), before + 8);
        const auto wrongOnScreen = [this] {
            int wrong = 0;
            for (int i = 0; i < 8; ++i) {
                const Stripes stripes(i + 20);
                wrong += WrongTilePixels(
                    i, [&stripes](int x, int y, int side) { return stripes.Pixel(x, y, side); },
                    true);
            }
            return wrong;
        };
        QTRY_COMPARE(wrongOnScreen(), 0);
    }

    // A step that scrolls moves the pixels on screen and paints only the uncovered row
    // and the selection's cells: what shows after every kind of step is what a paint of
    // the whole area shows, and the scrolling steps did paint less than the whole.
    void StepsThatMoveThePixelsShowWhatAWholePaintShows() {
        WriteNumbered(40); // ten rows of four, two in view
        Open("p00.spr");
        QTRY_COMPARE(Title(), QString("Кадромир : 1/40  p00.spr"));
        Key(Qt::Key_Return);
        struct PaintHeights : QObject {
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    Heights.push_back(static_cast<QPaintEvent*>(event)->rect().height());
                }
                return false;
            }
            std::vector<int> Heights;
        } paints;
        Area().installEventFilter(&paints);
        const auto inViewKept = [this] {
            const OverviewLayout& layout = Viewer->Overview().Layout();
            const int scroll = Viewer->Overview().ScrollPosition();
            const int end = layout.EndVisible(scroll, 40);
            for (int i = layout.FirstVisible(scroll); i < end; ++i) {
                if (!Viewer->Overview().KeptTile(static_cast<std::size_t>(i))) {
                    return false;
                }
            }
            return true;
        };
        const struct {
            Qt::Key Key;
            int Times;
        } steps[] = {{Qt::Key_Down, 4}, {Qt::Key_Right, 3}, {Qt::Key_Down, 3},
                     {Qt::Key_Up, 5},   {Qt::Key_Left, 2},  {Qt::Key_PageDown, 1},
                     {Qt::Key_Up, 1},   {Qt::Key_End, 1},   {Qt::Key_Home, 1}};
        int partialScrolls = 0;
        const auto sameAsWholePaint = [this](const QString& after) {
            const QImage shown = OnScreen();
            QVERIFY(!shown.isNull());
            Area().repaint();
            QVERIFY2(shown == OnScreen(),
                     qPrintable(after + QString(", the selection at %1, scrolled %2")
                                            .arg(*Viewer->Overview().Selected())
                                            .arg(Viewer->Overview().ScrollPosition())));
        };
        for (const auto& step : steps) {
            for (int n = 0; n < step.Times; ++n) {
                paints.Heights.clear();
                const int scrolled = Viewer->Overview().ScrollPosition();
                Key(step.Key);
                QTRY_VERIFY(inViewKept());
                QTRY_VERIFY(!paints.Heights.empty());
                QCoreApplication::processEvents();
                if (Viewer->Overview().ScrollPosition() != scrolled) {
                    partialScrolls += paints.Heights.back() < Area().height();
                }
                sameAsWholePaint(QString("after key %1, time %2").arg(step.Key).arg(n + 1));
            }
        }
        // On a display scaled by a fraction a row's move is no whole number of pixels: the
        // screen is painted whole.
        const double ratio = Viewer->Ui().DrawingArea->PixelRatio();
        QCOMPARE(partialScrolls > 0, ratio == std::floor(ratio));
        // A new list (a picture gone from the folder) moves every tile after it: the next
        // step paints them all anew.
        Key(Qt::Key_Down);
        QTRY_VERIFY(inViewKept());
        std::filesystem::remove(Dir->Path() + "p02.spr");
        Viewer->RefreshTick();
        QTRY_COMPARE(Title(), QString("Кадромир : 4/39  p04.spr"));
        Key(Qt::Key_Right);
        QTRY_VERIFY(inViewKept());
        QCoreApplication::processEvents();
        sameAsWholePaint("after a picture went");
        Area().removeEventFilter(&paints);
    }

    // A tile is decoded once: the moves while the tiles are being decoded ask again
    // for those still waiting, never for one a worker has begun or delivered; the kept
    // tiles take no more than their budget, which holds a screen of them three times.
    void EachTileIsDecodedOnce() {
        constexpr int Count = 60; // all of them asked for at once, at any scale
        for (int i = 0; i < Count; ++i) {
            Dir->Write(QString("p%1.spr").arg(i, 3, 10, QChar('0')).toStdString(), Picture(i % 7));
        }
        Open("p000.spr");
        // The folder's scan in, or its list would come during the moves and renew the
        // tiles in view.
        QTRY_COMPARE(Title(), QString("Кадромир : 1/60  p000.spr"));
        Key(Qt::Key_Return);
        // Moves as fast as they come, while the workers decode.
        for (int i = 0; i < 400; ++i) {
            Viewer->Overview().MoveBy(i % 4 < 2 ? 1 : -1);
        }
        Key(Qt::Key_End);
        Key(Qt::Key_Home);
        QTRY_VERIFY(AllKept(Count));
        QTRY_COMPARE(Viewer->Overview().TilesDecoded(), std::uint64_t{Count});
        const FolderOverview& overview = Viewer->Overview();
        QVERIFY(overview.KeptBytes() <= overview.BudgetBytes());
        QVERIFY(overview.KeptBytes() >= Count * std::size_t{128 * 128});
        // A rescan renews the tiles in view, and only those.
        const std::size_t inView = static_cast<std::size_t>(
            overview.Layout().EndVisible(overview.ScrollPosition(), Count) -
            overview.Layout().FirstVisible(overview.ScrollPosition()));
        Viewer->RefreshTick();
        QTRY_COMPARE(Viewer->Overview().TilesDecoded(), Count + inView);
    }

    // Letters type a name: the commands on single letters give way while the overview
    // is up. A space is part of a name; the pause that starts a new name is counted from
    // the last letter, so a long name typed steadily goes on to its end.
    void TypeAhead() {
        for (const char* name : {"apple.spr", "cat.spr", "cow.spr", "my pic.spr", "myp.spr",
                                 "mystery.spr", "ram.spr"}) {
            Dir->Write(name, Picture(1));
        }
        Open("apple.spr");
        // Away from the middle, where C would put it.
        Viewer->Ui().Form->SetOuterBounds(10, 10, 700, 600);
        QTRY_COMPARE(Viewer->Ui().Form->OuterLeft(), 10);
        Key(Qt::Key_Return);
        QTest::keyClicks(&Window(), "c");
        QCOMPARE(Title(), QString("Кадромир : 2/7  cat.spr"));
        QTest::keyClicks(&Window(), "c");
        QCOMPARE(Title(), QString("Кадромир : 3/7  cow.spr"));
        QTest::qWait(static_cast<int>(TypeAhead::PauseMs) + 100);
        QTest::keyClicks(&Window(), "ra");
        QCOMPARE(Title(), QString("Кадромир : 7/7  ram.spr"));
        QCOMPARE(Viewer->Ui().Form->OuterLeft(), 10); // C did not centre it
        QTest::qWait(static_cast<int>(TypeAhead::PauseMs) + 100);
        QTest::keyClicks(&Window(), "my p");
        QCOMPARE(Title(), QString("Кадромир : 4/7  my pic.spr"));
        // Letters 3/4 of a pause apart, on the overview's own clock.
        std::int64_t now = std::int64_t{1} << 50;
        for (const char* letter : {"m", "y", "s", "t", "e"}) {
            now += TypeAhead::PauseMs * 3 / 4;
            Viewer->Overview().Typed(letter, now);
        }
        QCOMPARE(Title(), QString("Кадромир : 6/7  mystery.spr"));
    }

    // + and - choose the scale; the file keeps it for the next start and for "Обновить из
    // сохранённых настроек".
    void TheScaleIsKeptInTheSettings_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("other");
        QTest::newRow("64") << "-" << 64 << "+";
        QTest::newRow("128") << "-+" << 128 << "+";
        QTest::newRow("256") << "++" << 256 << "-";
    }
    void TheScaleIsKeptInTheSettings() {
        QFETCH(QString, typed);
        QFETCH(int, side);
        QFETCH(QString, other);
        for (const char* name : {"a.spr", "b.spr"}) {
            Dir->Write(name, Picture(1));
        }
        const std::string config = Dir->Path() + "Кадромир.кфг";
        const auto stored = [&config] {
            std::ifstream in(test_support::NativePath(config));
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            const std::string key = std::string(OverviewScaleKey) + "=";
            const auto at = text.find(key);
            return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
        };
        Open("a.spr");
        Key(Qt::Key_Return);
        QTest::keyClicks(&Window(), typed);
        QCOMPARE(static_cast<int>(Viewer->Overview().Scale()), side);
        QCOMPARE(stored(), side);
        Key(Qt::Key_Escape);
        delete &Window();
        // The next start takes the scale from the file.
        Open("b.spr");
        QCOMPARE(static_cast<int>(Viewer->Overview().Scale()), side);
        Key(Qt::Key_Return);
        QCOMPARE(Viewer->Overview().Layout().Side(), side);
        // Another scale chosen, then the file's read again.
        QTest::keyClicks(&Window(), other);
        QVERIFY(static_cast<int>(Viewer->Overview().Scale()) != side);
        Key(Qt::Key_Escape);
        SaveOverviewScale(side, config);
        Key(Qt::Key_R);
        QCOMPARE(Viewer->Options().OverviewTileSide, side);
        QCOMPARE(static_cast<int>(Viewer->Overview().Scale()), side);
    }

    // Larger tiles show the picture's finer detail, smaller ones its coarser sampling,
    // each decoded at its own size: never the old size's tiles stretched.
    void EachScaleShowsTheDetailOfItsOwnSize() {
        Dir->Write("a.spr", Picture(1));
        Dir->Write("b.spr", Picture(2));
        Open("a.spr");
        Key(Qt::Key_Return);
        const auto stripes = [](int seed) {
            return [picture = std::make_shared<const Stripes>(seed)](int x, int y, int side) {
                return picture->Pixel(x, y, side);
            };
        };
        QTRY_COMPARE_WITH_TIMEOUT(WrongTilePixels(0, stripes(1)), 0, 20000);
        for (const char* typed : {"+", "-", "-", "+", "+"}) {
            QTest::keyClicks(&Window(), typed);
            QTRY_COMPARE_WITH_TIMEOUT(WrongTilePixels(0, stripes(1)), 0, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(WrongTilePixels(1, stripes(2)), 0, 20000);
        }
        QCOMPARE(Viewer->Overview().Layout().Side(), 256);
    }

    // An SCR's side file of another letter case copied in while the overview is open
    // colours its tile from the folder's next rescan.
    void ARescanColoursAnScrFromASideFileCopiedIn() {
        Dir->Write("a.spr", Picture(1));
        Dir->Write("GAME.SCR", encoder::EncodeScr(PlaneBuffer{}));
        Open("a.spr");
        Key(Qt::Key_Return);
        const auto plain = [](ColourCode code) {
            return [code](int, int, int) { return QRgb(ColourCodeTable::BackgroundForm[code]); };
        };
        QTRY_COMPARE_WITH_TIMEOUT(WrongTilePixels(1, plain(DefaultScrPalette[0])), 0, 20000);
        Dir->Write("game.Pal", std::vector<std::uint8_t>(16, 0x5A));
        Viewer->RefreshTick();
        QTRY_COMPARE_WITH_TIMEOUT(WrongTilePixels(1, plain(0x5A)), 0, 20000);
        // And the picture opened from it shows the same colours.
        Key(Qt::Key_Right);
        Key(Qt::Key_Return);
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "GAME.SCR");
        QCOMPARE(QRgb(Viewer->Ui().Form->BackgroundColour()),
                 QRgb(ColourCodeTable::BackgroundForm[0x5A]));
    }

    // A click selects, a double click opens, the wheel scrolls.
    void TheMouse() {
        WriteNumbered(30);
        Open("p00.spr");
        Key(Qt::Key_Return);
        const OverviewLayout& layout = Viewer->Overview().Layout();
        const CellBounds sixth = layout.Cell(6, 0);
        const QPoint middle(sixth.Left + sixth.Width / 2, sixth.Top + sixth.Height / 2);
        QTest::mouseClick(&Area(), Qt::LeftButton, {}, middle);
        QCOMPARE(Viewer->Overview().Selected(), std::optional<std::size_t>(6));
        QTest::mouseClick(&Area(), Qt::LeftButton, {}, QPoint(2, 2)); // a gap
        QCOMPARE(Viewer->Overview().Selected(), std::optional<std::size_t>(6));
        QWheelEvent down(QPointF(50, 50), Area().mapToGlobal(QPointF(50, 50)), {}, {0, -240},
                         Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Area(), &down);
        QCOMPARE(Viewer->Overview().ScrollPosition(),
                 2 * (layout.CellHeight() + OverviewLayout::Gap));
        QCOMPARE(Viewer->Overview().Selected(), std::optional<std::size_t>(6));
        const CellBounds ninth = layout.Cell(9, Viewer->Overview().ScrollPosition());
        // A double click between the tiles does nothing: no full screen under the overview.
        QTest::mouseDClick(&Area(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(Viewer->OverviewShown());
        QVERIFY(!Viewer->Ui().Form->FullScreen());
        QTest::mouseDClick(&Area(), Qt::LeftButton, {},
                           QPoint(ninth.Left + ninth.Width / 2, ninth.Top + ninth.Height / 2));
        QVERIFY(!Viewer->OverviewShown());
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "p09.spr");
        // It opened the picture and did nothing more: the window as it was, not full screen
        // (a double click on the picture itself switches full screen; on a tile it opens).
        QTest::qWait(50);
        QVERIFY(!Viewer->Ui().Form->FullScreen());
        // In full screen the same: a double click on a tile opens and full screen stays.
        Key(Qt::Key_F11);
        QTRY_VERIFY(Viewer->Ui().Form->FullScreen());
        Key(Qt::Key_Return);
        QVERIFY(Viewer->OverviewShown());
        const CellBounds first =
            Viewer->Overview().Layout().Cell(0, Viewer->Overview().ScrollPosition());
        QTest::mouseDClick(&Area(), Qt::LeftButton, {},
                           QPoint(first.Left + first.Width / 2, first.Top + first.Height / 2));
        QVERIFY(!Viewer->OverviewShown());
        QTest::qWait(50);
        QVERIFY(Viewer->Ui().Form->FullScreen());
    }

    // The refresh brings new files in and takes removed ones out, the selection on its
    // file or, once that has gone, on the one now in its place.
    void TheRefreshUpdatesTheOverviewInPlace() {
        for (const char* name : {"a.spr", "b.spr", "c.spr", "d.spr"}) {
            Dir->Write(name, Picture(1));
        }
        Open("a.spr");
        Key(Qt::Key_Return);
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        QCOMPARE(Title(), QString("Кадромир : 3/4  c.spr"));
        std::filesystem::remove(test_support::NativePath(Dir->Path() + "b.spr"));
        Dir->Write("bb.spr", Picture(2));
        Dir->Write("bc.spr", Picture(3));
        Viewer->RefreshTick();
        QVERIFY(Viewer->OverviewShown());
        QCOMPARE(Title(), QString("Кадромир : 4/5  c.spr"));
        QTRY_VERIFY(AllKept(5)); // the new ones are decoded too
        // A picture rewritten under its name: its tile follows at the next refresh.
        const auto before = Viewer->Overview().KeptTile(0);
        Dir->Write("a.spr", Picture(7));
        const Tile rewritten =
            DecodeTile(Dir->Path() + "a.spr",
                       static_cast<int>(std::lround(128 * Viewer->Ui().DrawingArea->PixelRatio())));
        QVERIFY(before->Indices != rewritten.Indices);
        Viewer->RefreshTick();
        QTRY_VERIFY(Viewer->Overview().KeptTile(0)->Indices == rewritten.Indices);
        std::filesystem::remove(test_support::NativePath(Dir->Path() + "c.spr"));
        Viewer->RefreshTick();
        QCOMPARE(Title(), QString("Кадромир : 4/4  d.spr"));
        std::filesystem::remove(test_support::NativePath(Dir->Path() + "d.spr"));
        Viewer->RefreshTick();
        QCOMPARE(Title(), QString("Кадромир : 3/3  bc.spr"));
        // The picture's own title waited underneath.
        Key(Qt::Key_Escape);
        QCOMPARE(Title(), QString("Кадромир : 1/3  a.spr"));
    }

    // The slide show waits while the overview is up and goes on from the picture chosen.
    void TheSlideShowWaitsAndGoesOnFromTheChosenPicture() {
        for (const char* name : {"a.spr", "b.spr", "c.spr", "d.spr"}) {
            Dir->Write(name, Picture(1));
        }
        Open("a.spr");
        Key(Qt::Key_Return);
        Viewer->SlideTick();
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "a.spr");
        QCOMPARE(Title(), QString("Кадромир : 1/4  a.spr"));
        Key(Qt::Key_End);
        Key(Qt::Key_Left);
        Key(Qt::Key_Return);
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "c.spr");
        Viewer->SlideTick();
        QCOMPARE(Viewer->Navigation().CurrentFile(), Dir->Path() + "d.spr");
    }
};

QTEST_MAIN(FolderOverviewTest)
#include "folder_overview_test.moc"
