#pragma once

// The rules a picture's new name keeps (F2): pure over the names, the system's own rule
// of what a file name may hold, and whether a name is taken.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kadromir {

enum class NameRefusal {
    None,
    Unchanged,      // the same name: nothing to do
    Empty,          // no name, or nothing before the extension
    Refused,        // a character the file system does not allow
    OtherExtension, // another format's extension, or none: the format goes by extension
    Taken,          // a file of the folder has the name (in any case where names match so)
};

struct NameCheck {
    NameRefusal Refusal = NameRefusal::None;
    // The refused character, or the name that is taken.
    std::string Detail;
};

// Checks `newName` (UTF-8, as typed) for the picture now named `oldName`, with its side
// file `palette` (empty for none) renamed along. `taken` says whether a name other than
// the picture's and its side file's own is taken in the folder.
NameCheck CheckNewName(std::string_view oldName, std::string_view newName, std::string_view palette,
                       const std::function<bool(const std::string& name)>& taken);

// What the rename dialog says of a refusal, in a sentence.
std::string RefusalText(const NameCheck& check, std::string_view oldName);

} // namespace kadromir
