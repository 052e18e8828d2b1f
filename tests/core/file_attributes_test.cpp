/*
 * Checks that replacing a file, which puts a new inode under the name, carries over the extended
 * attributes, the ACL and the mode of the old one. Each test sets attributes as raw bytes through
 * setAttribute, takes a snapshot with attributesOf, replaces the file and compares the two maps.
 * ACLs are ordinary entries in those maps, so one that was lost, altered or gained shows up as a
 * difference.
 */
#include "privileges.h"
#include "storage/file_io.h"
#include "temp_dir.h"

#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/xattr.h>

namespace {

using Attributes = std::map<std::string, std::string>;

// A first call with size 0 asks how much room the names need, and a second fetches them. A failing
// list call returns -1, which is raised to 0 and so gives an empty map.
Attributes attributesOf(const std::string& path) {
    Attributes attributes;
    std::string names(
        static_cast<std::size_t>(std::max<ssize_t>(0, ::listxattr(path.c_str(), nullptr, 0))),
        '\0');
    names.resize(static_cast<std::size_t>(
        std::max<ssize_t>(0, ::listxattr(path.c_str(), names.data(), names.size()))));
    // The names lie end to end, each closed by a NUL, so the step is the length plus one.
    for (std::size_t start = 0; start < names.size();) {
        const std::string name = names.c_str() + start;
        start += name.size() + 1;
        std::string value(
            static_cast<std::size_t>(::getxattr(path.c_str(), name.c_str(), nullptr, 0)), '\0');
        ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        attributes[name] = value;
    }
    return attributes;
}

// A POSIX ACL as the kernel stores it in system.posix_acl_*: version 2, then (tag, permissions,
// id) entries in tag order. This one: owner rw, the user uid rw, group r, mask rw, others nothing.
std::string aclGrantingReadWrite(uid_t uid) {
    std::string acl;
    const auto put = [&acl](auto value) {
        acl.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    constexpr std::uint32_t undefinedId = 0xFFFFFFFF;
    put(std::uint32_t{2});
    for (const auto& [tag, permissions, id] :
         {std::tuple{0x01, 6, undefinedId}, std::tuple{0x02, 6, static_cast<std::uint32_t>(uid)},
          std::tuple{0x04, 4, undefinedId}, std::tuple{0x10, 6, undefinedId},
          std::tuple{0x20, 0, undefinedId}}) {
        // put writes as many bytes as its argument's type has, so the casts fix the layout: 2 + 2
        // + 4 bytes an entry, and 4 + 5 * 8 = 44 for the whole ACL.
        put(static_cast<std::uint16_t>(tag));
        put(static_cast<std::uint16_t>(permissions));
        put(id);
    }
    return acl;
}

// Flags of 0 create the attribute or replace it. False lets the caller treat a refusal as a
// missing capability of the file system.
bool setAttribute(const char* path, const char* name, const std::string& value) {
    return ::setxattr(path, name, value.data(), value.size(), 0) == 0;
}

class FileAttributes : public TempDirTest {
protected:
    static ino_t inodeOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0);
        return st.st_ino;
    }
};

// A user who shares the folder with another account through an ACL keeps sharing it after a save.
TEST_F(FileAttributes, ReplacedFileKeepsEveryAttributeAndTheAcl) {
    // The other account needs search permission on the folder to reach the file at the end of the
    // test.
    ASSERT_EQ(::chmod(".", 0755), 0);
    writeFile("mem1.txt", "old");
    ASSERT_EQ(::chmod("mem1.txt", 0640), 0);
    REQUIRE_CAPABILITY(setAttribute("mem1.txt", "user.vimtally.note", "kept"),
                       "user extended attributes on the test folder's file system");
    REQUIRE_CAPABILITY(
        setAttribute("mem1.txt", "system.posix_acl_access", aclGrantingReadWrite(nobodyUid())),
        "POSIX ACLs on the test folder's file system");
    const Attributes before = attributesOf("mem1.txt");
    // Read back after the ACL is set, because the group bits then show the ACL's mask: 0640 has
    // become 0660.
    const mode_t mode = modeOf("mem1.txt");
    const ino_t inode = inodeOf("mem1.txt");

    vimtally::replaceFileContents("mem1.txt", "new");
    // A new inode shows that the attributes were copied and did not just stay with the old file.
    EXPECT_NE(inodeOf("mem1.txt"), inode);
    EXPECT_EQ(readFile("mem1.txt"), "new");
    EXPECT_EQ(attributesOf("mem1.txt"), before);
    EXPECT_EQ(modeOf("mem1.txt"), mode);
    if (canBecomeNobody()) {
        EXPECT_EQ(runAsNobody([] { return ::open("mem1.txt", O_WRONLY | O_CLOEXEC) >= 0 ? 0 : 1; }),
                  0)
            << "the account the ACL names can no longer write the file";
    }
}

// A folder's default ACL goes onto every new file; a file that had no ACL must not gain one.
TEST_F(FileAttributes, ReplacedFileGainsNoAclTheOldOneLacked) {
    // The file has to exist before the folder gets its default ACL, or it would inherit one itself
    // and there would be nothing to tell apart.
    writeFile("mem2.txt", "old");
    ASSERT_EQ(::chmod("mem2.txt", 0600), 0);
    REQUIRE_CAPABILITY(
        setAttribute(".", "system.posix_acl_default", aclGrantingReadWrite(nobodyUid())),
        "POSIX default ACLs on the test folder's file system");
    const Attributes before = attributesOf("mem2.txt");
    vimtally::replaceFileContents("mem2.txt", "new");
    EXPECT_EQ(attributesOf("mem2.txt"), before);
    EXPECT_EQ(modeOf("mem2.txt"), 0600u);
}

} // namespace
