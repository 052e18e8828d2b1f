#include "storage/file_attributes.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <sys/xattr.h>
#include <vector>

namespace vimtally {

namespace {

constexpr int attempts = 4; // an attribute that keeps changing while it is read is given up

// Calls fill(nullptr, 0) for the size, then fill(buffer, size); a value that grew in between is
// asked for again. nullopt with errno set on failure.
template <typename Fill> std::optional<std::string> sizedRead(Fill fill) {
    for (int i = 0; i < attempts; ++i) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string buffer(static_cast<std::size_t>(size), '\0');
        const ssize_t got = fill(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(static_cast<std::size_t>(got));
            return buffer;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    errno = ERANGE;
    return std::nullopt;
}

// The attribute names, none on a file system that has no attributes.
template <typename List> std::optional<std::vector<std::string>> namesFrom(List list) {
    const auto buffer = sizedRead(list);
    if (!buffer)
        return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::vector<std::string> names;
    std::string_view rest = *buffer;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        if (end > 0)
            names.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

bool isAcl(std::string_view name) {
    return name.starts_with("system.posix_acl_");
}

} // namespace

bool carryExtendedAttributes(const std::string& fromPath, int toFd) {
    const char* from = fromPath.c_str();
    const auto oldNames = namesFrom(
        [from](char* buffer, std::size_t size) { return ::listxattr(from, buffer, size); });
    if (!oldNames)
        return false;

    for (const std::string& name : *oldNames) {
        const auto value = sizedRead([from, &name](char* buffer, std::size_t size) {
            return ::getxattr(from, name.c_str(), buffer, size);
        });
        if (!value) {
            if (errno == ENODATA) // removed since it was listed
                continue;
            return false;
        }
        if (::fsetxattr(toFd, name.c_str(), value->data(), value->size(), 0) == 0)
            continue;
        // Setting may be refused while the new file already holds the same value (a security
        // label the folder gives every new file): that is carried all the same.
        const auto held = sizedRead([toFd, &name](char* buffer, std::size_t size) {
            return ::fgetxattr(toFd, name.c_str(), buffer, size);
        });
        if (!held || *held != *value)
            return false;
    }

    const auto newNames = namesFrom(
        [toFd](char* buffer, std::size_t size) { return ::flistxattr(toFd, buffer, size); });
    if (!newNames)
        return false;
    for (const std::string& name : *newNames) {
        if (std::find(oldNames->begin(), oldNames->end(), name) != oldNames->end())
            continue;
        // Only an extra ACL changes who may use the file; a label the system insists on stays.
        if (::fremovexattr(toFd, name.c_str()) != 0 && isAcl(name))
            return false;
    }
    return true;
}

} // namespace vimtally
