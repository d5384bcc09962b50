#pragma once

// What the POSIX file operations and the trash share.

#include "base/file_operations.h"

#include <string>

namespace kadromir {

// Renames without replacing a file that is there: 0, or the errno of the failure
// (EEXIST for a taken name, EXDEV across volumes).
int RenameWithoutReplacing(const std::string& from, const std::string& to);

} // namespace kadromir
