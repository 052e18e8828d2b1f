#include "storage/machine_name.h"
#include "temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>

namespace {

using Names = std::set<std::string>;

class MachineNames : public TempDirTest {
protected:
    std::string keptName() const { return stateFolder() + "/machine-name"; }

    static std::string thisHost() {
        char host[256] = {};
        EXPECT_EQ(::gethostname(host, sizeof host - 1), 0);
        return vimtally::reducedHostName(host);
    }

    // The name the program makes: this host's, '-' and 8 random lowercase hex digits.
    static bool isMadeName(const std::string& name) {
        return std::regex_match(name, std::regex(thisHost() + "-[0-9a-f]{8}"));
    }

    static Names entriesIn(const std::string& folder) {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(MachineNames, AreMadeOnceAndKept) {
    const std::string name = vimtally::machineName();
    EXPECT_TRUE(isMadeName(name)) << name;
    EXPECT_EQ(readFile(keptName()), name + "\n");
    EXPECT_EQ(modeOf(keptName()), 0600u);
    EXPECT_EQ(entriesIn(stateFolder()), Names{"machine-name"}) << "a temporary file is left";
    EXPECT_EQ(vimtally::machineName(), name);

    // A kept name is read back as it is, whatever the host is called now.
    writeFile(keptName(), "laptop-3f2a9c1b\n");
    EXPECT_EQ(vimtally::machineName(), "laptop-3f2a9c1b");
    EXPECT_EQ(readFile(keptName()), "laptop-3f2a9c1b\n");

    // Another machine, another state folder: a name of its own.
    ASSERT_TRUE(std::filesystem::create_directory("other"));
    ASSERT_EQ(::setenv("XDG_STATE_HOME", std::filesystem::absolute("other").c_str(), 1), 0);
    const std::string other = vimtally::machineName();
    EXPECT_TRUE(isMadeName(other)) << other;
    EXPECT_NE(other, "laptop-3f2a9c1b");
    EXPECT_EQ(readFile("other/vimtally/machine-name"), other + "\n");
}

// A kept name that is no name the program makes (a damaged file, a link) is replaced by a new one,
// kept in a regular file of its own.
TEST_F(MachineNames, ADamagedNameIsReplaced) {
    ASSERT_TRUE(std::filesystem::create_directories(stateFolder()));
    writeFile("elsewhere", "laptop-3f2a9c1b\n");
    struct Case {
        const char* what;
        std::string kept;
        bool link;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"a bare line break", "\n", false},
        {"a space", "my laptop-3f2a9c1b\n", false},
        {"a slash", "../laptop\n", false},
        {"a dot", "laptop.local\n", false},
        {"too long", std::string(60, 'a') + "\n", false},
        {"a date, a day folder's name", "2024-05-06\n", false},
        {"a second line", "laptop-3f2a9c1b\nmore\n", false},
        {"a link to a good name", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(keptName());
        if (c.link)
            std::filesystem::create_symlink(std::filesystem::absolute("elsewhere"), keptName());
        else
            writeFile(keptName(), c.kept);
        const std::string name = vimtally::machineName();
        EXPECT_TRUE(isMadeName(name)) << name;
        EXPECT_EQ(readFile(keptName()), name + "\n");
        EXPECT_FALSE(std::filesystem::is_symlink(keptName()));
        EXPECT_EQ(vimtally::machineName(), name);
    }
    EXPECT_EQ(readFile("elsewhere"), "laptop-3f2a9c1b\n");
}

// Where no state folder can be had, or the name cannot be kept there, the host's name alone: the
// same on every call, so that a run's backups and journals stay in one folder.
TEST_F(MachineNames, WithoutAPlaceToKeepOneTheHostsNameAlone) {
    writeFile("a-file", "");
    ASSERT_EQ(::setenv("XDG_STATE_HOME", std::filesystem::absolute("a-file").c_str(), 1), 0);
    EXPECT_EQ(vimtally::machineName(), thisHost());

    // A folder where the name's place is taken by a folder.
    ASSERT_TRUE(std::filesystem::create_directories("state/vimtally/machine-name"));
    ASSERT_EQ(::setenv("XDG_STATE_HOME", std::filesystem::absolute("state").c_str(), 1), 0);
    EXPECT_EQ(vimtally::machineName(), thisHost());
    EXPECT_EQ(vimtally::machineName(), thisHost());
    EXPECT_EQ(entriesIn("state/vimtally"), Names{"machine-name"});
}

TEST(MachineNameParts, TheHostNameIsReducedToLettersDigitsAndHyphens) {
    const std::pair<const char*, std::string> cases[] = {
        {"laptop", "laptop"},
        {"Laptop-2", "Laptop-2"},
        {"laptop.example.org", "laptop"},
        {"my_box 2", "mybox2"},
        {"b\xc3\xbcro-pc", "bro-pc"},
        {"", "machine"},
        {".example.org", "machine"},
        {"___", "machine"},
        {"2024-05-06", "machine"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz012345"},
    };
    for (const auto& [host, reduced] : cases)
        EXPECT_EQ(vimtally::reducedHostName(host), reduced) << host;
}

} // namespace
