#pragma once

#include "storage/machine_name.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// Storage tests run inside a fresh directory of their own, which is the current directory for
// the test's whole run; the data files are looked for there. What the program keeps in the user's
// state folder (the journals of writes in place) goes to a fresh one beside it, never to the
// home of the user running the tests.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimtally.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        stateDir_ = dir_.string() + ".state";
        ASSERT_TRUE(std::filesystem::create_directory(stateDir_));
        ASSERT_EQ(::setenv("XDG_STATE_HOME", stateDir_.c_str(), 1), 0);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        ::chmod(dir_.c_str(), 0700); // a test may have made it read-only
        std::filesystem::remove_all(dir_);
        std::filesystem::remove_all(stateDir_);
    }

    // The state folder's own folder, where the program keeps what lives outside a data folder.
    std::string stateFolder() const { return stateDir_.string() + "/vimtally"; }

    // This machine's folder of backups, by the name the state folder keeps (made on first need).
    std::string machineBackups() const {
        const std::string name = vimtally::machineName();
        EXPECT_EQ(readFile(stateFolder() + "/machine-name"), name + "\n");
        return "vimtally-backups/" + name;
    }

    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << name;
    }

    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Every entry of the directory, hidden ones (a left-over temporary file) included.
    static std::set<std::string> entries() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            names.insert(entry.path().filename().string());
        return names;
    }

    static mode_t modeOf(const std::string& name) {
        struct stat st {};
        EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
        return st.st_mode & 07777;
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path stateDir_;
    std::filesystem::path previous_;
};
