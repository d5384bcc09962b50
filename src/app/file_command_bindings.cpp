// The folder commands bound to the window: "Правка", the picture's menu, the keys.
#include "viewer_window.h"

#include "file_commands.h"
#include "folder_overview.h"
#include "key_table.h"
#include "layout_rule.h"
#include "menu_items.h"

#include "archive/zip_archive.h"
#include "base/file_system.h"
#include "base/path_rules.h"
#include "file_actions/command_texts.h"
#include "ui/action_list.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace kadromir {

void ViewerWindow::BindFileCommands() {
    Folder = std::make_unique<FileCommands>(
        *Parts.Form,
        FileCommands::Host{[this](bool selectedOnly) { return ChosenPictures(selectedOnly); },
                           [this](const std::vector<FolderChange>& changes,
                                  const std::string& show) { FoldersChanged(changes, show); },
                           [this](const std::string& text) { ShowNote(text); },
                           [this] { RenewUndoItems(); },
                           [](const std::string& path) {
                               return SplitArchivePath(path)
                                          ? std::string("Картинку в архиве не изменить: её можно "
                                                        "только скопировать в папку (F8)")
                                          : std::string();
                           }});
    ui::ActionList& actions = *Parts.Actions;
    const struct {
        ui::Action** Slot;
        FolderCommand Command;
        const char* Caption;
        void (FileCommands::*Run)();
        bool Ask;
        int Item;
        int PictureItem; // -1: not in the picture's menu
        const char* Letter;
        const char* PictureLetter;
    } rows[] = {
        {&Parts.UndoAction, FolderCommand::Undo, "Отменить", &FileCommands::Undo, false, UndoItem,
         -1, "О", nullptr},
        {&Parts.RedoAction, FolderCommand::Redo, "Повторить", &FileCommands::Redo, false, RedoItem,
         -1, "П", nullptr},
        {&Parts.DeleteAction, FolderCommand::Delete, "Удалить", &FileCommands::Delete, false,
         DeleteItem, PictureDeleteItem, "У", "У"},
        {&Parts.RenameAction, FolderCommand::Rename, "Переименовать…", &FileCommands::Rename, false,
         RenameItem, PictureRenameItem, "р", "П"},
        {&Parts.MoveAction, FolderCommand::MoveToFolder, "Переместить в папку…", nullptr, true,
         MoveItem, PictureMoveItem, "м", "м"},
        {&Parts.CopyToFolderAction, FolderCommand::CopyToFolder, "Копировать в папку…", nullptr,
         true, CopyToFolderItem, PictureCopyToFolderItem, "К", "в"},
        {&Parts.MoveToLastAction, FolderCommand::MoveToLast, "Переместить в последнюю папку",
         nullptr, false, MoveToLastItem, -1, "д", nullptr},
        {&Parts.CopyToLastAction, FolderCommand::CopyToLast, "Копировать в последнюю папку",
         nullptr, false, CopyToLastItem, -1, "л", nullptr},
    };
    for (const auto& row : rows) {
        const bool move =
            row.Command == FolderCommand::MoveToFolder || row.Command == FolderCommand::MoveToLast;
        const auto run = [this, run = row.Run, ask = row.Ask, move] {
            if (run != nullptr) {
                (Folder.get()->*run)();
            } else if (move) {
                Folder->MoveToFolder(ask);
            } else {
                Folder->CopyToFolder(ask);
            }
        };
        ui::Action& action = actions.CreateAction(row.Caption, "", [run](ui::Action&) { run(); });
        action.LinkMenuItem(*Parts.MainMenu, row.Item);
        action.SetShortcut(BindingOf(row.Command).Keys);
        Parts.MainMenu->SetMnemonic(row.Item, row.Letter);
        *row.Slot = &action;
        if (row.PictureItem >= 0) {
            // The picture's menu shows the key; the key itself is the main menu's (one
            // key, one command).
            ui::Action& offered = actions.CreateAction(
                std::string(row.Caption) + "\t" + ui::ShortcutDisplayText(action.Shortcut()), "",
                [run](ui::Action&) { run(); });
            offered.LinkMenuItem(*Parts.PictureMenu, row.PictureItem);
            Parts.PictureMenu->SetMnemonic(row.PictureItem, row.PictureLetter);
        }
    }
    Parts.MainMenu->SetMnemonic(EditItem, "П");
    RenewUndoItems();
}

void ViewerWindow::RenewUndoItems() {
    const FileCommand* undo = Folder->NextUndo();
    const FileCommand* redo = Folder->NextRedo();
    Parts.UndoAction->SetCaption(UndoCaption(undo) + "\t" +
                                 ui::ShortcutDisplayText(Parts.UndoAction->Shortcut()));
    Parts.RedoAction->SetCaption(RedoCaption(redo) + "\t" +
                                 ui::ShortcutDisplayText(Parts.RedoAction->Shortcut()));
    Parts.UndoAction->SetEnabled(undo != nullptr);
    Parts.RedoAction->SetEnabled(redo != nullptr);
}

std::vector<std::string> ViewerWindow::ChosenPictures(bool selectedOnly) const {
    std::vector<std::string> pictures;
    if (OverviewShown()) {
        if (selectedOnly) {
            if (const auto selected = FolderView->Selected()) {
                pictures.push_back(FolderView->PathOf(*selected));
            }
        } else {
            for (const std::size_t index : FolderView->Chosen()) {
                pictures.push_back(FolderView->PathOf(index));
            }
        }
    } else if (!Navigator.CurrentFile().empty() && ExistsAsPicture(Navigator.CurrentFile())) {
        pictures.push_back(Navigator.CurrentFile());
    }
    return pictures;
}

void ViewerWindow::FoldersChanged(const std::vector<FolderChange>& changes,
                                  const std::string& show) {
    for (const FolderChange& change : changes) {
        const bool showHere = !show.empty() && DirectoryPart(show) == change.Directory;
        Navigator.FolderChanged(change.Directory, change.Gone, change.Came,
                                showHere ? show : std::string());
    }
    if (OverviewShown()) {
        FolderView->ClearMarks();
        if (!show.empty()) {
            FolderView->SelectName(FileNamePart(show));
        }
    }
}

void ViewerWindow::ShowNote(const std::string& text) {
    Note = text;
    RenewStatusLine();
}

} // namespace kadromir
