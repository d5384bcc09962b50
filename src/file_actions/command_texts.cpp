/*
 * Builds the Russian texts the interface shows for file commands: undo and redo captions, failure
 * messages and notes on skipped files. Noun and Verb give each command kind its word. Quoted and
 * QuotedFolder wrap a readable name in guillemets. Reason turns a FileError into the clause that
 * FailureText puts after its colon. Counts follow Russian agreement: Label puts the count after a
 * noun, so it takes the genitive, while PictureCount's count stands alone in the nominative.
 */
#include "command_texts.h"

#include "base/code_pages.h"
#include "base/path_rules.h"

namespace kadromir {
namespace {

std::string_view Noun(CommandKind kind) {
    switch (kind) {
    case CommandKind::Delete:
        return "удаление";
    case CommandKind::Rename:
        return "переименование";
    case CommandKind::Move:
        return "перемещение";
    case CommandKind::Copy:
        return "копирование";
    }
    // A value outside the four kinds gives an empty word, and the text around it stays intact.
    return {};
}

std::string_view Verb(CommandKind kind) {
    switch (kind) {
    case CommandKind::Delete:
        return "удалить";
    case CommandKind::Rename:
        return "переименовать";
    case CommandKind::Move:
        return "переместить";
    case CommandKind::Copy:
        return "скопировать";
    }
    return {};
}

std::string Quoted(std::string_view path) {
    return "«" + ReadableName(FileNamePart(path)) + "»";
}

std::string QuotedFolder(std::string_view path) {
    std::string directory = DirectoryPart(path);
    // The size check keeps a folder that is only a root delimiter, so it is not emptied; when
    // DirectoryPart gives nothing, the folder is shown as ".".
    if (directory.size() > 1 && IsDelimiter(directory.back())) {
        directory.pop_back();
    }
    return "«" + ReadableName(directory.empty() ? "." : directory) + "»";
}

std::string Reason(CommandPhase phase, const CommandFailure& failure) {
    switch (failure.Error) {
    case FileError::None:
        return {};
    // While undoing, the file is looked for where the command left it, so the message says so
    // rather than just that it is gone.
    case FileError::Missing:
        return phase == CommandPhase::Undoing
                   ? "файла " + Quoted(failure.File) + " больше нет там, где он был после команды"
                   : "файла " + Quoted(failure.File) + " больше нет";
    case FileError::Taken:
        // Taken names the target, not the source: the clash is in the destination folder.
        return "в папке " + QuotedFolder(failure.Target) + " уже есть файл " +
               Quoted(failure.Target) + ", а его не заменяют";
    case FileError::Denied:
        return "нет прав на изменение в папке " + QuotedFolder(failure.File) +
               " (она только для чтения или чужая)";
    case FileError::NoRoom:
        return "на диске не хватает места";
    case FileError::NoTrash:
        return "у тома, где лежит файл, нет корзины, которая его примет";
    case FileError::Changed:
        return "копию " + Quoted(failure.File) + " с тех пор изменили, и она остаётся";
    case FileError::Failed:
        return "система сообщила об ошибке";
    }
    return {};
}

std::string Label(CommandKind kind, const std::vector<PictureChange>& pictures) {
    std::string label(Noun(kind));
    // A single picture is named; any other count, zero included, is given as a number.
    if (pictures.size() == 1) {
        return label + " " + ReadableName(FileNamePart(pictures.front().Picture));
    }
    const std::size_t n = pictures.size();
    // After the noun the count is in the genitive: "удаление 21 картинки", "3 картинок".
    return label + " " + std::to_string(n) +
           (n % 10 == 1 && n % 100 != 11 ? " картинки" : " картинок");
}

} // namespace

std::string CommandLabel(const FileCommand& command) {
    return Label(command.Kind, command.Pictures);
}

std::string UndoCaption(const FileCommand* next) {
    return next ? "Отменить: " + CommandLabel(*next) : "Отменить";
}

std::string RedoCaption(const FileCommand* next) {
    return next ? "Повторить: " + CommandLabel(*next) : "Повторить";
}

std::string FailureText(CommandKind kind, CommandPhase phase, const CommandFailure& failure) {
    std::string what;
    switch (phase) {
    case CommandPhase::Doing:
        what = "Не удалось " + std::string(Verb(kind)) + " " + Quoted(failure.Picture);
        break;
    case CommandPhase::Undoing:
        what = "Не удалось отменить " + std::string(Noun(kind)) + " " + Quoted(failure.Picture);
        break;
    case CommandPhase::Redoing:
        what = "Не удалось повторить " + std::string(Noun(kind)) + " " + Quoted(failure.Picture);
        break;
    }
    // Every failure text ends by saying nothing was changed.
    return what + ": " + Reason(phase, failure) + ". Ничего не изменено.";
}

std::string PictureCount(std::size_t count) {
    const std::size_t tens = count % 100, ones = count % 10;
    // 11 to 14 are checked first because they take "картинок" despite their last digit. Examples:
    // 112 gives "картинок", 22 gives "картинки", 101 gives "картинка".
    const char* form = (tens >= 11 && tens <= 14) ? "картинок"
                       : ones == 1                ? "картинка"
                       : (ones >= 2 && ones <= 4) ? "картинки"
                                                  : "картинок";
    return std::to_string(count) + " " + form;
}

std::string FolderName(std::string_view folder) {
    std::string name(folder);
    // Trailing delimiters are trimmed down to one character, so a bare root survives; when the
    // trimmed path has no name part, the whole path is shown.
    while (name.size() > 1 && IsDelimiter(name.back())) {
        name.pop_back();
    }
    return "«" + ReadableName(FileNamePart(name).empty() ? name : FileNamePart(name)) + "»";
}

std::string SkippedText(CommandKind kind, const std::vector<std::string>& skipped,
                        std::string_view folder) {
    // Short enough for the status line of a small window: the folder by its own name.
    const std::string where = "в " + FolderName(folder);
    if (skipped.size() == 1) {
        return Quoted(skipped.front()) +
               (kind == CommandKind::Move ? " не перемещена: " : " не скопирована: ") + where +
               " уже есть такой файл";
    }
    // Several skipped files are only counted, not named.
    return "Пропущено картинок: " + std::to_string(skipped.size()) + ", " + where +
           " уже есть такие файлы";
}

} // namespace kadromir
