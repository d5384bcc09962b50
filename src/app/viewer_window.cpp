/*
 * Builds the viewer window and runs it from start to close. BuildViewerWindow creates the form,
 * menus, toolbar, timers and drawing area, connects their events to ViewerWindow methods, and ties
 * the actions to menu items and to shortcuts from the key table. FinishStartup then creates the
 * black picture, loads the settings, opens the startup file and starts the timers last. After
 * startup, keys, wheel and clicks go either to the picture or to the folder overview, which
 * OverviewCommand and LeaveOverview switch between. CloseRequested stops the timers, drops the
 * picture and the list, and saves the recent files and the geometry.
 */
#include "viewer_window.h"

#include "background_scan_runner.h"
#include "formats/picture_formats.h"
#include "key_table.h"
#include "menu_items.h"

#include "bitmap_image.h"
#include "file_actions/command_texts.h"
#include "file_commands.h"
#include "folder_overview.h"
#include "ui/action_list.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/open_dialog.h"
#include "ui/paint_box.h"
#include "ui/timer.h"
#include "ui/toolbar.h"

#include "navigation/recent_files.h"
#include "settings/settings_file.h"
#include "settings_dialog/settings_dialog.h"

#include <chrono>

namespace kadromir {
namespace {

constexpr const char* Caption = "Кадромир";

} // namespace

ViewerWindow& BuildViewerWindow(const StartupContext& context) {
    // The record lives exactly as long as its form.
    ui::Form* form = &ui::Form::Create(Caption);
    form->SetProgramIcon();
    // The form owns the viewer. That keeps valid the `viewer` reference that every handler below
    // captures.
    ViewerWindow& viewer = form->Own(std::make_unique<ViewerWindow>(context));
    ViewerWindow::Controls& parts = viewer.Parts;
    parts.Form = form;
    // A client area of 286 × 349 gives, by the layout rule, a drawing area 256 wide and 279 high,
    // at left 15 and top 52.
    form->MoveClient(401, 185);
    form->SetClientSize(286, 349);
    // The window's own events.
    form->OnCloseRequest = [&viewer] { viewer.CloseRequested(); };
    // Only Minimize and Restore change the flag, and other commands leave it as it was.
    // CloseRequested reads it to decide whether a frozen geometry is saved anyway.
    form->OnSystemCommand = [&viewer](ui::SystemCommand command) {
        if (command == ui::SystemCommand::Minimize) {
            viewer.Minimized = true;
        } else if (command == ui::SystemCommand::Restore) {
            viewer.Minimized = false;
        }
    };
    form->OnKeyDown = [&viewer](const ui::KeyEvent& event) { viewer.KeyDown(event); };
    // Typed text goes to the overview, with the time in milliseconds. In the picture view it is
    // dropped.
    form->OnCharacter = [&viewer](const std::string& text) {
        if (viewer.OverviewShown()) {
            viewer.Overview().Typed(text, viewer.SteadyMs());
        }
    };
    form->OnFilesDropped = [&viewer](const std::string& dropped) {
        // The overview is left first, so the dropped file shows as a picture and not under the
        // overview.
        viewer.LeaveOverview();
        viewer.Navigator.DropFiles(dropped);
    };
    parts.MainMenu = &form->Own(ui::Menu::CreateMenuBar(*form, MainMenuTemplate));
    parts.MainMenu->SetOnClick(SettingsItem, [&viewer] { viewer.OpenSettings(); });
    parts.MainMenu->SetOnClick(AboutItem, [&viewer] { viewer.ShowAbout(); });
    parts.OpenDialog = &form->Own(std::make_unique<ui::OpenDialog>(*form));
    // The description and the patterns are both the masks of the file list, and
    // archives, which open as folders.
    parts.OpenDialog->SetFilter(PictureMasks() + ";*.zip|" + PictureMasks() + ";*.zip");
    parts.Actions = &form->Own(std::make_unique<ui::ActionList>(*form));
    parts.ToolbarMenu = &form->Own(ui::Menu::CreatePopup(*form, ToolbarMenuTemplate));
    // Both timers are created with one-second periods. FinishStartup replaces each period from the
    // settings before starting the timer.
    parts.SlideTimer =
        &form->Own(std::make_unique<ui::Timer>(*form, ui::Timer::Kind::Coarse, 1000));
    parts.SlideTimer->OnTick = [&viewer] { viewer.SlideTick(); };
    // Qt's precise timer ticks on the window thread already: the refresh's work never
    // runs beside a step, a load or the close.
    parts.RefreshTimer =
        &form->Own(std::make_unique<ui::Timer>(*form, ui::Timer::Kind::Precise, 1000));
    parts.RefreshTimer->OnTick = [&viewer] { viewer.RefreshTick(); };
    parts.DrawingArea = &form->Own(std::make_unique<ui::PaintBox>(*form));
    // These bounds are provisional. LayoutDrawingArea replaces them at the end of the build and on
    // every resize.
    parts.DrawingArea->SetBounds({16, 41, 252, 263});
    parts.Toolbar = &form->Own(std::make_unique<ui::Toolbar>(*form));
    parts.Toolbar->AddButton("  ", ui::ToolbarImage::OpenFile);
    parts.Toolbar->AddButton("Предыдущее", ui::ToolbarImage::Back);
    parts.Toolbar->AddButton("Следующее", ui::ToolbarImage::Forward);
    parts.Toolbar->SetTooltip(PreviousButton, "Предыдущее");
    parts.Toolbar->SetTooltip(NextButton, "Следующее");
    // In the overview the two buttons move the selection.
    parts.Toolbar->SetOnClick(PreviousButton, [&viewer] {
        viewer.OverviewShown() ? viewer.Overview().MoveBy(-1) : viewer.Navigator.StepPrevious();
    });
    parts.Toolbar->SetOnClick(NextButton, [&viewer] {
        viewer.OverviewShown() ? viewer.Overview().MoveBy(1) : viewer.Navigator.StepNext();
    });
    // Both step buttons start disabled. Until EnableStepButtons turns them on, NavigationKeys and
    // WheelSteps also do nothing, since they check NextButton.
    parts.Toolbar->SetEnabled(NextButton, false);
    parts.Toolbar->SetEnabled(PreviousButton, false);
    // The area is anchored to all four edges of the client area: every change of
    // the client's size changes the area's, which runs the layout rule.
    parts.DrawingArea->OnPaint = [&viewer](ui::Canvas& canvas) { viewer.PaintDrawingArea(canvas); };
    parts.DrawingArea->OnResize = [&viewer] { viewer.LayoutDrawingArea(); };
    form->OnClientResize = [&viewer] { viewer.LayoutDrawingArea(); };
    // The overview's four callbacks do the following. The first sets the title on the caption and
    // for screen readers. The second leaves the overview and opens the chosen picture. The third
    // stores the tile scale and writes it to the settings file at once. The fourth shows a note of
    // how many pictures are marked, with an empty note at zero.
    viewer.FolderView = std::make_unique<FolderOverview>(
        *parts.Form, *parts.DrawingArea,
        FolderOverview::Host{
            [&viewer](const std::string& title) {
                viewer.Parts.Form->SetCaption(title);
                viewer.Parts.DrawingArea->SetAccessibleName(title);
            },
            [&viewer](const std::string& path) {
                viewer.LeaveOverview();
                viewer.Navigator.OpenFile(path);
            },
            [&viewer](TileScale scale) {
                viewer.UserSettings.OverviewTileSide = static_cast<int>(scale);
                SaveOverviewScale(static_cast<int>(scale), viewer.ConfigPath);
            },
            [&viewer](int marked) {
                viewer.ShowNote(
                    marked > 0 ? "Отмечено: " + PictureCount(static_cast<std::size_t>(marked)) +
                                     " (Del, F7, F8 — для всех)"
                               : std::string());
            }});
    // A single click only matters in the overview. On the picture, a double click toggles full
    // screen instead.
    parts.DrawingArea->OnClick = [&viewer](const ui::Point& at) {
        if (viewer.OverviewShown()) {
            viewer.Overview().Click(at);
        }
    };
    parts.DrawingArea->OnDoubleClick = [&viewer](const ui::Point& at) {
        if (viewer.OverviewShown()) {
            viewer.Overview().DoubleClick(at);
        } else {
            viewer.FullScreenCommand();
        }
    };
    // One step per notch. Negative notches step forward and positive ones step back.
    parts.DrawingArea->OnWheel = [&viewer](int notches) {
        if (viewer.OverviewShown()) {
            viewer.Overview().Wheel(notches);
        } else {
            viewer.WheelSteps(notches);
        }
    };
    // The actions, each with its links and shortcut.
    ui::ActionList& actions = *parts.Actions;
    parts.ScreenX1Action =
        &actions.CreateAction("Экран х1", "", [&viewer](ui::Action&) { viewer.ScreenX1(); });
    parts.ScreenX1Action->LinkMenuItem(*parts.MainMenu, ScreenX1Item);
    // Each shortcut is the first key of its KeyTable row, so the accelerators and the --help text
    // come from the same table. Second keys such as Space and Backspace are handled in
    // NavigationKeys instead.
    parts.ScreenX1Action->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::ScreenX1)));
    parts.OpenAction = &actions.CreateAction("Открыть", "Открыть файл(ы)",
                                             [&viewer](ui::Action&) { viewer.OpenCommand(); });
    parts.OpenAction->LinkMenuItem(*parts.ToolbarMenu, 0);
    parts.OpenAction->LinkToolbarButton(*parts.Toolbar, OpenButton);
    parts.OpenAction->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::Open)));
    parts.ScreenX2Action =
        &actions.CreateAction("Экран х2", "", [&viewer](ui::Action&) { viewer.ScreenX2(); });
    parts.ScreenX2Action->LinkMenuItem(*parts.MainMenu, ScreenX2Item);
    parts.ScreenX2Action->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::ScreenX2)));
    parts.ScreenX3Action =
        &actions.CreateAction("Экран х3", "", [&viewer](ui::Action&) { viewer.ScreenX3(); });
    parts.ScreenX3Action->LinkMenuItem(*parts.MainMenu, ScreenX3Item);
    parts.ScreenX3Action->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::ScreenX3)));
    parts.ScreenX4Action =
        &actions.CreateAction("Экран х4", "", [&viewer](ui::Action&) { viewer.ScreenX4(); });
    parts.ScreenX4Action->LinkMenuItem(*parts.MainMenu, ScreenX4Item);
    parts.ScreenX4Action->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::ScreenX4)));
    parts.FullScreenAction = &actions.CreateAction(
        "Во весь экран", "", [&viewer](ui::Action&) { viewer.FullScreenCommand(); });
    parts.FullScreenAction->LinkMenuItem(*parts.MainMenu, FullScreenItem);
    parts.FullScreenAction->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::FullScreen)));
    parts.CentreAction =
        &actions.CreateAction("Поцентру ", "", [&viewer](ui::Action&) { viewer.CentreWindow(); });
    parts.CentreAction->LinkMenuItem(*parts.MainMenu, CentreItem);
    parts.CentreAction->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::Centre)));
    parts.ReloadAction =
        &actions.CreateAction("Обновить из сохранённых настроек", "",
                              [&viewer](ui::Action&) { viewer.ReloadFromSettings(); });
    parts.ReloadAction->LinkMenuItem(*parts.MainMenu, ReloadItem);
    parts.ReloadAction->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::Reload)));
    parts.OverviewAction = &actions.CreateAction(
        "Обзор папки", "", [&viewer](ui::Action&) { viewer.OverviewCommand(); });
    parts.OverviewAction->LinkMenuItem(*parts.MainMenu, OverviewItem);
    // Enter is the Overview shortcut. KeyDown also catches the keypad's Enter, which is no
    // accelerator.
    parts.OverviewAction->SetShortcut(ui::ShortcutOf(KeyOf(KeyCommand::Overview)));
    parts.Toolbar->SetContextMenu(*parts.ToolbarMenu);
    // The picture's own context menu; its shortcuts hold anywhere in the window and
    // carry Ctrl, so no single-key command is touched.
    parts.PictureMenu = &form->Own(ui::Menu::CreatePopup(*form, PictureMenuTemplate));
    parts.SaveAsPngAction = &actions.CreateAction(
        "Сохранить как PNG…", "", [&viewer](ui::Action&) { viewer.SavePictureAsPng(); });
    parts.SaveAsPngAction->LinkMenuItem(*parts.PictureMenu, SaveAsPngItem);
    parts.SaveAsPngAction->SetShortcut(ui::ShortcutOf(ui::Key::Of('S'), ui::Shortcut::Control));
    parts.CopyAction =
        &actions.CreateAction("Копировать", "", [&viewer](ui::Action&) { viewer.CopyPicture(); });
    parts.CopyAction->LinkMenuItem(*parts.PictureMenu, CopyItem);
    parts.CopyAction->SetShortcut(ui::ShortcutOf(ui::Key::Of('C'), ui::Shortcut::Control));
    // The picture menu is attached to the drawing area. Its actions use Ctrl+S and Ctrl+C, so they
    // leave the letter keys S and C free.
    parts.DrawingArea->SetContextMenu(*parts.PictureMenu);
    viewer.BindFileCommands();
    // Alt and a letter: each letter once in its menu.
    const struct {
        ui::Menu* Menu;
        int Item;
        const char* Letter;
    } mnemonics[] = {
        {parts.MainMenu, ViewItem, "В"},         {parts.MainMenu, ScreenX1Item, "1"},
        {parts.MainMenu, ScreenX2Item, "2"},     {parts.MainMenu, ScreenX3Item, "3"},
        {parts.MainMenu, ScreenX4Item, "4"},     {parts.MainMenu, FullScreenItem, "В"},
        {parts.MainMenu, CentreItem, "П"},       {parts.MainMenu, ReloadItem, "О"},
        {parts.MainMenu, OverviewItem, "б"},     {parts.MainMenu, SettingsItem, "Н"},
        {parts.MainMenu, AboutItem, "О"},        {parts.ToolbarMenu, 0, "О"},
        {parts.PictureMenu, SaveAsPngItem, "С"}, {parts.PictureMenu, CopyItem, "К"},
    };
    // Two letters repeat across menu levels. ViewItem and FullScreenItem share "В", and ReloadItem
    // and AboutItem share "О". In each pair, one item is on the menu bar and the other is in the
    // Вид submenu.
    for (const auto& [menu, item, letter] : mnemonics) {
        menu->SetMnemonic(item, letter);
    }
    // The status line exists before the window is placed: its height is part of the
    // outer size that the placement centres.
    viewer.LayoutDrawingArea();
    // The window is first centred on the pointer's display. The settings loaded in FinishStartup
    // may place it elsewhere.
    form->CentreOnPointerDisplay();
    FinishStartup(viewer);
    return viewer;
}

// Scans is null when ScanInBackground is off, and the navigator then gets a null runner.
ViewerWindow::ViewerWindow(const StartupContext& context)
    : ConfigPath(context.ConfigFilePath), Context(context),
      Scans(context.ScanInBackground ? std::make_unique<BackgroundScanRunner>() : nullptr),
      Navigator(*this, context.Clock, Scans.get()) {}

ViewerWindow::~ViewerWindow() = default;

void FinishStartup(ViewerWindow& viewer) {
    // The picture exists, black, before anything can be loaded into it.
    viewer.PictureData = std::make_unique<PictureState>();
    viewer.RenderPictureImage();
    viewer.Parts.Form->SetBackgroundColour(
        ColourCodeTable::BackgroundForm[viewer.PictureData->BorderColour]);
    // The settings place the window before the first file opens.
    LoadSettings(viewer.UserSettings, viewer.ConfigPath, viewer);
    // The tile scale is applied only after the settings have been read.
    viewer.FolderView->SetScale(TileScaleOf(viewer.UserSettings.OverviewTileSide));
    viewer.Navigator.StartupOpen(viewer.Context.Arguments, viewer.UserSettings,
                                 viewer.Context.WorkingDirectory);
    // The timers last: a tick finds the first file already open. Intervals from the
    // file are brought into their working ranges first.
    Settings& options = viewer.UserSettings;
    if (options.SlideShow) {
        // Intervals are in seconds. For example, a clamped interval of 5 gives a 5000 ms period.
        ClampSlideInterval(options);
        viewer.Parts.SlideTimer->SetPeriod(options.SlideInterval * 1000);
        viewer.Parts.SlideTimer->Start();
    }
    if (options.AutoRefresh) {
        ClampRefreshInterval(options);
        viewer.Parts.RefreshTimer->SetPeriod(options.AutoRefreshInterval * 1000);
        viewer.Parts.RefreshTimer->Start();
    }
}

const char* const AboutText = "Кадромир — быстрый просмотрщик картинок 256 × 256 в 16 цветах\n"
                              "Форматы: .SPR, .SCR (цвета из файла .pal), .RMB";

void ViewerWindow::CloseRequested() {
    // Only the first close request acts; any later one returns here.
    if (IsClosed) {
        return;
    }
    // Nothing may use the picture or the list from here on: no tick, no paint.
    Parts.SlideTimer->Stop();
    Parts.RefreshTimer->Stop();
    // Clearing the handlers as well as stopping the timers means any later tick calls nothing.
    Parts.SlideTimer->OnTick = nullptr;
    Parts.RefreshTimer->OnTick = nullptr;
    FolderView->Hide();
    PictureData.reset();
    Navigator.ReleaseFileList();
    Image = ui::Image();
    // Setting IsClosed makes DrawPicture, PaintDrawingArea, SlideTick, RefreshTick,
    // OverviewCommand and FullScreenCommand return early from now on.
    IsClosed = true;
    SaveRecent(UserSettings, ConfigPath, Navigator.CurrentFile(), Navigator.CurrentDirectory());
    // A frozen geometry stays as it was stored, unless the window closes minimized.
    if (UserSettings.SaveWindowOnClose && (Minimized || !UserSettings.UseFrozenGeometry)) {
        SaveWindowGeometry(UserSettings, ConfigPath, *this);
    }
}

void ViewerWindow::SetTitle(const std::string& title) {
    // Under the overview the title follows its selection; the picture's comes back with it.
    PictureTitle = title;
    if (!OverviewShown()) {
        Parts.Form->SetCaption(title);
        Parts.DrawingArea->SetAccessibleName(Navigator.SpokenDescription());
    }
}

void ViewerWindow::SlideTick() {
    // The show waits while the overview is up.
    if (IsClosed || OverviewShown()) {
        return;
    }
    // Read at every tick; a random step covers every entry.
    if (UserSettings.RandomSlides) {
        Navigator.StepToRandom();
    } else {
        Navigator.StepNext();
    }
}

void ViewerWindow::RefreshTick() {
    if (!IsClosed) {
        // Rebuilds the file list once every refresh period. Nothing runs after close.
        Navigator.RebuildFileList();
    }
}

void ViewerWindow::ReloadFromSettings() {
    LoadSettings(UserSettings, ConfigPath, *this);
    FolderView->SetScale(TileScaleOf(UserSettings.OverviewTileSide));
}

void ViewerWindow::ShowAbout() {
    ui::ShowMessage(*Parts.Form, Parts.Form->Caption(), AboutText);
}

void ViewerWindow::OpenSettings() {
    OpenSettingsDialog(*Parts.Form, SettingsContext{UserSettings, *Parts.SlideTimer,
                                                    *Parts.RefreshTimer, ConfigPath, *this});
}

void ViewerWindow::EnableStepButtons() {
    Parts.Toolbar->SetEnabled(PreviousButton, true);
    Parts.Toolbar->SetEnabled(NextButton, true);
}

void ViewerWindow::NavigationKeys(int key) {
    // Does nothing while the step buttons are disabled.
    if (!Parts.Toolbar->IsEnabled(NextButton)) {
        return;
    }
    // IsKeyOf checks both keys of a row, for example Right or Space for Next. A key of 0 never
    // matches.
    if (IsKeyOf(KeyCommand::Next, key)) {
        Navigator.StepNext();
    } else if (IsKeyOf(KeyCommand::Previous, key)) {
        Navigator.StepPrevious();
    }
}

void ViewerWindow::WheelSteps(int notches) {
    if (!Parts.Toolbar->IsEnabled(NextButton)) {
        return;
    }
    // Worked example: −2 notches make two StepNext calls, and +1 makes one StepPrevious.
    for (; notches < 0; ++notches) {
        Navigator.StepNext();
    }
    for (; notches > 0; --notches) {
        Navigator.StepPrevious();
    }
}

void ViewerWindow::OpenCommand() {
    // A cancelled dialog leaves both the overview and the picture untouched.
    if (const auto path = Parts.OpenDialog->Run()) {
        LeaveOverview();
        Navigator.OpenFile(*path);
    }
}

bool ViewerWindow::OverviewShown() const {
    // This is false until FolderView exists, which is partway through the build.
    return FolderView && FolderView->Shown();
}

std::int64_t ViewerWindow::SteadyMs() const {
    // Uses the steady clock, so the overview's typing timing ignores changes to the wall clock.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ViewerWindow::KeyDown(const ui::KeyEvent& event) {
    // The context-menu keys are checked first and work in both views.
    if (IsContextMenuKey(event)) {
        ShowPictureMenuFromKeyboard();
        return;
    }
    // The redo's second key, as the desktops' programs have it.
    if (event.Key == ui::Key::Of('Z') &&
        (event.Modifiers & (ui::ShiftHeld | ui::ControlHeld | ui::AltHeld)) ==
            (ui::ShiftHeld | ui::ControlHeld)) {
        Folder->Redo();
        return;
    }
    if (!OverviewShown()) {
        // The keypad's Enter is no accelerator: it comes here.
        if (event.Key == ui::Key::Enter) {
            OverviewCommand();
            return;
        }
        // Escape only leaves full screen. In a normal window it falls through to NavigationKeys,
        // which ignores it.
        if (event.Key == ui::Key::Escape && Parts.Form->FullScreen()) {
            FullScreenCommand();
            return;
        }
        NavigationKeys(event.Key);
        return;
    }
    // In the overview, Escape leaves and Enter opens the selection. Every other key goes to the
    // overview with the time.
    if (event.Key == ui::Key::Escape) {
        LeaveOverview();
    } else if (event.Key == ui::Key::Enter) {
        FolderView->OpenSelected();
    } else {
        FolderView->KeyDown(event, SteadyMs());
    }
}

void ViewerWindow::OverviewCommand() {
    if (IsClosed) {
        return;
    }
    // A second Overview command, such as Enter again, opens the selected picture.
    if (OverviewShown()) {
        FolderView->OpenSelected();
        return;
    }
    // Only a list of the current picture's directory: one still being scanned waits.
    const auto& list = Navigator.FileList();
    if (!list || Navigator.ListedDirectory() != Navigator.CurrentDirectory()) {
        return;
    }
    // The letter actions are disabled so typed letters reach the overview. OverviewPlaced is set
    // before the layout so the area takes the whole client below the toolbar.
    EnableLetterCommands(false);
    OverviewPlaced = true;
    LayoutDrawingArea();
    // Show receives the list, its directory and the current entry to select.
    FolderView->Show(*list, Navigator.ListedDirectory(), Navigator.CurrentEntry());
}

void ViewerWindow::LeaveOverview() {
    if (!OverviewShown()) {
        return;
    }
    // Undoes OverviewCommand in reverse: hide the overview, clear the flag, re-enable the letters,
    // restore the caption and name, lay out the picture view and redraw it.
    FolderView->Hide();
    OverviewPlaced = false;
    EnableLetterCommands(true);
    Parts.Form->SetCaption(PictureTitle);
    Parts.DrawingArea->SetAccessibleName(Navigator.SpokenDescription());
    LayoutDrawingArea();
    DrawPicture();
    // The show goes on from the picture now shown, a whole period on it first.
    if (Parts.SlideTimer->Running()) {
        // Stopping and starting the slide timer restarts its full period.
        Parts.SlideTimer->Stop();
        Parts.SlideTimer->Start();
    }
}

void ViewerWindow::EnableLetterCommands(bool enabled) {
    // These are the actions on O, 1–4, C and R. Full screen, Overview and the Ctrl shortcuts stay
    // enabled.
    for (ui::Action* action :
         {Parts.OpenAction, Parts.ScreenX1Action, Parts.ScreenX2Action, Parts.ScreenX3Action,
          Parts.ScreenX4Action, Parts.CentreAction, Parts.ReloadAction}) {
        action->SetEnabled(enabled);
    }
}

void ViewerWindow::FileListRebuilt() {
    // The folder may be another now: an archive's name comes or goes.
    if (Parts.Form->HasStatusLine()) {
        RenewStatusLine();
    }
    // The list reaches the overview only under the same condition OverviewCommand requires: it
    // must list the current directory.
    if (OverviewShown() && Navigator.FileList() &&
        Navigator.ListedDirectory() == Navigator.CurrentDirectory()) {
        FolderView->ListChanged(*Navigator.FileList(), Navigator.ListedDirectory());
    }
}

// Forwards the outer geometry to the form.
int ViewerWindow::OuterLeft() const {
    return Parts.Form->OuterLeft();
}
int ViewerWindow::OuterTop() const {
    return Parts.Form->OuterTop();
}
int ViewerWindow::OuterWidth() const {
    return Parts.Form->OuterWidth();
}
int ViewerWindow::OuterHeight() const {
    return Parts.Form->OuterHeight();
}
void ViewerWindow::SetOuterLeft(int left) {
    Parts.Form->SetOuterLeft(left);
}
void ViewerWindow::SetOuterTop(int top) {
    Parts.Form->SetOuterTop(top);
}
void ViewerWindow::SetOuterWidth(int width) {
    Parts.Form->SetOuterWidth(width);
}
void ViewerWindow::SetOuterHeight(int height) {
    Parts.Form->SetOuterHeight(height);
}
ScreenBounds ViewerWindow::PrimaryScreen() const {
    const ui::Rect screen = ui::Form::PrimaryScreen();
    // Copies ui::Rect into ScreenBounds field by field.
    return {screen.Left, screen.Top, screen.Width, screen.Height};
}

} // namespace kadromir
