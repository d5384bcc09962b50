#pragma once

// The commands that sort out a folder, as the window runs them: Del (to the trash),
// F2 (rename), F7 and F8 (move and copy to a folder; with Shift to the last one), and
// Ctrl+Z with its redo. They act on the picture shown, or in the overview on its marked
// tiles (the selected one where none is marked); the window only binds them to keys and
// menus.

#include "file_actions/file_command.h"
#include "file_actions/undo_history.h"

#include <functional>
#include <string>
#include <vector>

namespace kadromir {

namespace ui {
class Form;
}

class FileCommands {
  public:
    struct Host {
        // The pictures a command acts on (paths); with `selectedOnly` the one F2 renames.
        std::function<std::vector<std::string>(bool selectedOnly)> Chosen;
        // The folders a command changed, for the list, the title and the overview to
        // follow; `show`, where not empty, is a picture to show (one an undo brought
        // back, a renamed one).
        std::function<void(const std::vector<FolderChange>& changes, const std::string& show)>
            Changed;
        // A line for the status line: what was done, or passed over.
        std::function<void(const std::string& text)> Note;
        // After every change of what undo and redo would do.
        std::function<void()> HistoryChanged;
        // Why a picture cannot be changed at all (one inside an archive); empty where it
        // can. Nothing means every picture can.
        std::function<std::string(const std::string& path)> Unchangeable;
    };

    FileCommands(ui::Form& form, Host host);

    void Delete();
    void Rename();
    // F7 and F8 with `ask`, Shift+F7 and Shift+F8 without (the folder dialog all the same
    // while no folder has been chosen in this run).
    void MoveToFolder(bool ask);
    void CopyToFolder(bool ask);
    void Undo();
    void Redo();

    const FileCommand* NextUndo() const { return History.NextUndo(); }
    const FileCommand* NextRedo() const { return History.NextRedo(); }
    // The folder F7 and F8 last used, with its delimiter; empty before the first.
    const std::string& LastFolder() const { return Last; }
    // The system's file operations the commands use; tests replace some.
    FileOperations& Files() { return Operations; }

  private:
    void Run(CommandRequest request);
    void ToFolder(CommandKind kind, bool ask);
    // The pictures a command may act on; says why and gives none where one cannot be
    // changed.
    std::vector<std::string> Changeable(CommandKind kind, bool selectedOnly = false);
    void Warn(const std::string& text);

    ui::Form& Window;
    Host Owner;
    UndoHistory<FileCommand> History;
    FileOperations Operations;
    std::string Last;
};

} // namespace kadromir
