#include "file_operations.h"

#include <cerrno>

namespace kadromir {

FileError FileErrorOfErrno(int error) {
    switch (error) {
    case 0:
        return FileError::None;
    case ENOENT:
    case ENOTDIR:
        return FileError::Missing;
    case EEXIST:
    case ENOTEMPTY:
        return FileError::Taken;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::Denied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileError::NoRoom;
    default:
        return FileError::Failed;
    }
}

} // namespace kadromir
