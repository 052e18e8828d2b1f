#pragma once

#include <string>

namespace vimtally {

// Gives the file open at toFd every extended attribute of the file at fromPath, POSIX ACLs
// included (they are the attributes system.posix_acl_*), and takes from it those the old file
// lacks (an ACL inherited from the folder's default, say), so that a replaced file grants what the
// old one granted. Returns false when an attribute could not be given or taken: the new file would
// then grant other access than the old one.
bool carryExtendedAttributes(const std::string& fromPath, int toFd);

} // namespace vimtally
