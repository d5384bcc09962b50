#pragma once

// What the window says of the folder commands: the undo and redo items, and why a
// command changed nothing.

#include "file_command.h"

#include <string>
#include <string_view>

namespace kadromir {

// The command as the undo item names it: "удаление a.rmb", "перемещение 3 картинок".
std::string CommandLabel(const FileCommand& command);
// "Отменить: удаление a.rmb", or "Отменить" when there is nothing to undo.
std::string UndoCaption(const FileCommand* next);
// "Повторить: удаление a.rmb", or "Повторить".
std::string RedoCaption(const FileCommand* next);

// What the user was doing when a failure came.
enum class CommandPhase { Doing, Undoing, Redoing };
// Why nothing changed, in a sentence or two: what could not be done to which file, the
// reason, and that the folder is as it was.
std::string FailureText(CommandKind kind, CommandPhase phase, const CommandFailure& failure);

// The status line after a move or copy that passed pictures over.
std::string SkippedText(CommandKind kind, const std::vector<std::string>& skipped,
                        std::string_view folder);

// A folder (its path, with or without the delimiter) by its own name, quoted: «good».
std::string FolderName(std::string_view folder);

// "картинка" in the form a count takes: "1 картинка", "3 картинки", "5 картинок".
std::string PictureCount(std::size_t count);

} // namespace kadromir
