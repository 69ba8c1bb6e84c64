/*
 * Passes both paths to Linux's renameat2, with relative ones resolved from the working directory.
 */
#include "engine/io/RenameNoReplace.h"

#include <fcntl.h>

#include <cstdio>

namespace stage {

int renameNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

}  // namespace stage
