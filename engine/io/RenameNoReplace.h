#pragma once

#include <string>

namespace stage {

// Renames `from` to `to` unless `to` exists, in one step; 0 on success, else
// -1 with errno set (EEXIST when `to` is there; EINVAL or ENOSYS where the
// file system cannot do it in one step, and the caller checks, then renames).
int renameNoReplace(const std::string& from, const std::string& to);

}  // namespace stage
