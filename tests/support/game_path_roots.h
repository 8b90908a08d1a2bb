#pragma once
// The game's path roots ("??SAV", "??USR", "??REC", "??STA") for test programs. The game names them at
// start; a test that runs game code without them gets every save path reported as an unknown root and
// then resolved against whatever folder is current. `SetGamePathRoots` names them as a game started
// with its user data in the working directory does. `GamePathRootsEnvironment` gives a whole test
// program one private user-data folder of its own, with the roots in it on the program platform's file
// system and on the fallback one, and removes it at the end.

#include "zoru/fileio/file_system.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

inline void SetGamePathRoots(zoru::FileSystem& files, int location)
{
    const bool in_workdir = location == zoru::LOCATION_WORKING_DIR;
    files.SetPathProxy("??SAV", location, "save00");
    files.SetPathProxy("??USR", location, "save_shared");
    files.SetPathProxy("??REC", location, in_workdir ? "" : "save_rec");
    files.SetPathProxy("??STA", location, in_workdir ? "save_stats" : "save00/stats");
}

class GamePathRootsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() / ("tolvek_user_data_" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        // The user-data folder is taken from the environment once; the variable is put back at once.
        const char* previous = std::getenv("XDG_DATA_HOME");
        const std::optional<std::string> kept =
            previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
        zoru::SetUserDataFolder("user");
        if (kept) {
            setenv("XDG_DATA_HOME", kept->c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        for (zoru::FileSystem* files : FileSystems()) {
            SetGamePathRoots(*files, zoru::LOCATION_USER_DATA);
        }
    }
    void TearDown() override
    {
        for (zoru::FileSystem* files : FileSystems()) {
            for (const char* root : {"??SAV", "??USR", "??REC", "??STA"}) {
                files->RemovePathProxy(root);
            }
        }
        std::filesystem::remove_all(mFolder);
    }

private:
    static std::vector<zoru::FileSystem*> FileSystems()
    {
        std::vector<zoru::FileSystem*> all{zoru::GetFileSystemSingleton()};
        if (zoru::GetPlatformFileSystem() != nullptr && zoru::GetPlatformFileSystem() != all[0]) {
            all.push_back(zoru::GetPlatformFileSystem());
        }
        return all;
    }

    std::filesystem::path mFolder;
};
