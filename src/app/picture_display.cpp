// Drawing the picture, the drawing area's layout rule, and the window-size commands.
#include "layout_rule.h"
#include "viewer_window.h"

#include "bitmap_image.h"
#include "folder_overview.h"
#include "ui/form.h"
#include "ui/paint_box.h"
#include "ui/toolbar.h"

#include "archive/zip_archive.h"
#include "base/code_pages.h"
#include "base/path_rules.h"

#include <algorithm>

namespace kadromir {
namespace {
// What the empty window says, in a grey that reads on its black.
constexpr const char* EmptyWindowNote = "Откройте картинку (O) или перетащите файл сюда";
constexpr std::uint32_t EmptyWindowNoteColour = 0xFFA0A0A0;
} // namespace

void ViewerWindow::RenderPictureImage() {
    if (PictureData) {
        RenderFrameBitmap(PictureData->Bitmap, Image);
    }
}

void ViewerWindow::DrawPicture() {
    if (IsClosed || !PictureData) {
        return;
    }
    // A note of the last command stays until the next picture.
    if (!Note.empty()) {
        Note.clear();
        RenewStatusLine();
    }
    RenderPictureImage();
    const std::uint32_t border = ColourCodeTable::BackgroundForm[PictureData->BorderColour];
    if (Parts.Form->BackgroundColour() != border) {
        Parts.Form->SetBackgroundColour(border);
    }
    // In full screen the border is most of the screen: where it stays, only the
    // picture's square is painted and sent to the screen.
    if (LastFullScreenFrame && LastFullScreenFrame->Border == border && !OverviewShown() &&
        Parts.Form->FullScreen()) {
        const PixelRect at = FullScreenPicture(LastFullScreenFrame->Pixels.Width,
                                               LastFullScreenFrame->Pixels.Height);
        Parts.DrawingArea->RepaintPixels({at.Left, at.Top, at.Width, at.Height});
        return;
    }
    Parts.DrawingArea->Repaint();
}

void ViewerWindow::PaintDrawingArea(ui::Canvas& canvas) {
    // After the close the bitmap is gone: a late paint draws nothing.
    LastFullScreenFrame.reset();
    if (IsClosed || !PictureData) {
        return;
    }
    if (OverviewShown()) {
        FolderView->Paint(canvas);
        return;
    }
    const ui::Rect area = Parts.DrawingArea->Bounds();
    if (Parts.Form->FullScreen()) {
        // Every picture pixel the same square of device pixels, on the border colour.
        const ui::Size pixels = canvas.PixelSize();
        const PixelRect at = FullScreenPicture(pixels.Width, pixels.Height);
        const std::uint32_t border = ColourCodeTable::BackgroundForm[PictureData->BorderColour];
        const int right = at.Left + at.Width, bottom = at.Top + at.Height;
        canvas.FillPixels({0, 0, pixels.Width, at.Top}, border);
        canvas.FillPixels({0, bottom, pixels.Width, pixels.Height - bottom}, border);
        canvas.FillPixels({0, at.Top, at.Left, at.Height}, border);
        canvas.FillPixels({right, at.Top, pixels.Width - right, at.Height}, border);
        canvas.StretchDrawPixels(Image, {at.Left, at.Top, at.Width, at.Height});
        LastFullScreenFrame = FullScreenFrame{pixels, border};
    } else {
        canvas.StretchDraw(Image, {0, 0, area.Width, area.Height});
    }
    // Until the first picture, the empty window says how to get one.
    if (Navigator.ShownFile().empty() && PictureData->Bitmap == FrameBitmap{}) {
        canvas.DrawNote({0, 0, area.Width, area.Height}, EmptyWindowNote, EmptyWindowNoteColour);
    }
}

void ViewerWindow::LayoutDrawingArea() {
    if (Parts.DrawingArea == nullptr) {
        return;
    }
    const int w = Parts.Form->ClientWidth();
    const int h = Parts.Form->ClientHeight();
    // Each bound is set on its own: the window system may refuse a
    // negative size, and the left edge follows from the width the area then has.
    ui::PaintBox& area = *Parts.DrawingArea;
    const bool fullScreen = Parts.Form->FullScreen();
    area.SetPointerHidesWhenStill(fullScreen && !OverviewPlaced);
    if (OverviewPlaced) {
        // The overview takes the whole client area below the toolbar; the status line
        // still tells the picture's size.
        const int top = Parts.Toolbar->Height();
        area.SetBounds({0, top, std::max(0, w), std::max(0, h - top)});
        StatusWidth = std::max(0, DrawingAreaWidth(w));
        StatusHeight = std::max(0, DrawingAreaHeight(h));
        RenewStatusLine();
        FolderView->Resized();
        return;
    }
    if (fullScreen) {
        // The whole screen: the picture lies in the middle of it (PaintDrawingArea).
        area.SetBounds({0, 0, std::max(0, w), std::max(0, h)});
        return;
    }
    area.SetBounds({area.Bounds().Left, DrawingAreaTop(h), DrawingAreaWidth(w),
                    std::max(0, DrawingAreaHeight(h))});
    const ui::Rect sized = area.Bounds();
    area.SetBounds({DrawingAreaLeft(w, sized.Width), sized.Top, sized.Width, sized.Height});
    const ui::Rect placed = area.Bounds();
    StatusWidth = placed.Width;
    StatusHeight = placed.Height;
    RenewStatusLine();
}

void ViewerWindow::RenewStatusLine() {
    if (!Note.empty()) {
        Parts.Form->SetStatusText(Note);
        return;
    }
    std::string text = StatusLineText(StatusWidth, StatusHeight);
    // Pictures inside an archive: its name, as the title names the entry.
    const std::string& folder = Navigator.CurrentDirectory();
    if (IsArchiveFolder(folder)) {
        text += "  ·  " + ReadableName(FileNamePart(folder.substr(0, folder.size() - 1)));
    }
    Parts.Form->SetStatusText(text);
}

// A maximized window is restored before any of the three commands sizes or moves it.
// Each then asks for its new bounds at once, in place: no step shows, and the window
// is never hidden and shown again (which some window managers answer late or not at
// all, and a compositor answers with a window placed anew).
void ViewerWindow::ScreenX1() {
    Parts.Form->InNormalState([this] { PlaceCentred(ScreenX1Size.Width, ScreenX1Size.Height); });
}

void ViewerWindow::ScreenX2() {
    Parts.Form->InNormalState([this] { PlaceCentred(ScreenX2Size.Width, ScreenX2Size.Height); });
}

void ViewerWindow::ScreenX3() {
    ScreenMultiple(3);
}

void ViewerWindow::ScreenX4() {
    ScreenMultiple(4);
}

// Never larger than the work area: the largest multiple that fits, centred on the
// display as 1 and 2 are and kept off its panels.
void ViewerWindow::ScreenMultiple(int wanted) {
    Parts.Form->InNormalState([this, wanted] {
        const ui::Rect work = ui::Form::PrimaryWorkArea();
        const OuterSize size = ScreenSize(FittingMultiple(wanted, work.Width, work.Height));
        if (!Parts.Form->PlacesWindows()) {
            PlaceCentred(size.Width, size.Height);
            return;
        }
        const Position centred = CentredPosition(PrimaryScreen(), size.Width, size.Height);
        const int left = std::clamp(centred.Left, work.Left,
                                    std::max(work.Left, work.Left + work.Width - size.Width));
        const int top = std::clamp(centred.Top, work.Top,
                                   std::max(work.Top, work.Top + work.Height - size.Height));
        Parts.Form->SetOuterBounds(left, top, size.Width, size.Height);
    });
}

void ViewerWindow::CentreWindow() {
    Parts.Form->InNormalState([this] { PlaceCentred(OuterWidth(), OuterHeight()); });
}

void ViewerWindow::FullScreenCommand() {
    if (IsClosed) {
        return;
    }
    Parts.Form->SetFullScreen(!Parts.Form->FullScreen());
    LayoutDrawingArea();
}

// Where the window system places windows itself, the size changes and the position
// kept stays as it was: a centred one nobody saw must not reach the stored settings.
void ViewerWindow::PlaceCentred(int outerWidth, int outerHeight) {
    const Position at = Parts.Form->PlacesWindows()
                            ? CentredPosition(PrimaryScreen(), outerWidth, outerHeight)
                            : Position{OuterLeft(), OuterTop()};
    Parts.Form->SetOuterBounds(at.Left, at.Top, outerWidth, outerHeight);
}

void ViewerWindow::ShowPictureMenuFromKeyboard() {
    // At the picture's top-left corner: in full screen, that of its centred square.
    ui::Point corner{0, 0};
    if (Parts.Form->FullScreen() && !OverviewShown()) {
        const double ratio = Parts.DrawingArea->PixelRatio();
        const ui::Rect area = Parts.DrawingArea->Bounds();
        const PixelRect at = FullScreenPicture(static_cast<int>(area.Width * ratio + 0.5),
                                               static_cast<int>(area.Height * ratio + 0.5));
        corner = {static_cast<int>(at.Left / ratio), static_cast<int>(at.Top / ratio)};
    }
    Parts.DrawingArea->ShowContextMenu(corner);
}

} // namespace kadromir
