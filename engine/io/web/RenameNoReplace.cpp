#include "engine/io/RenameNoReplace.h"

#include <cerrno>

namespace stage {

// The page's file system has no no-replace rename.
int renameNoReplace(const std::string&, const std::string&) {
    errno = ENOSYS;
    return -1;
}

}  // namespace stage
