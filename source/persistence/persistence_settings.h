#pragma once
// The settings of the files the game keeps between runs, in one place: the pass phrases of each kind
// of enciphered file, and the addresses the update check and the menus use. The phrases are built-in
// values kept here (not scattered through the code) so that a deployment sets them once; a build
// reads only files written with the same phrases. Only the first 16 bytes of each phrase are used.

#include <string>

struct PassPhrasePair
{
    std::string first;  // its first 16 bytes are the AES-128 key
    std::string second; // its first 16 bytes are the initial counter block
};

struct PersistenceSettings
{
    PassPhrasePair player{"BrightRiversCarryOldPebbles", "MarbleStatuesStandInQuietGarden"};
    PassPhrasePair world_state{"CopperKettlesSingOnWarmStove", "QuietOwlsNestInTallCedars"};
    PassPhrasePair stats{"MuddyBootsWalkQuietly", "SilverLampsGlowInTheFog"};
    PassPhrasePair magic_numbers{"AmberLanternsFlickerOverTheValley",
                                 "SleepyFoxesCurlUpBeneathGoldenAutumnLeaf"};

    // Host of the update server; empty makes no request at all.
    std::string update_server;
    // Web pages the menus open; only http and https addresses are opened.
    std::string release_notes_page;
    std::string privacy_policy_page;
    // The desktop's program that opens a web page in the user's browser, started without a shell.
    std::string web_page_opener = "xdg-open";
    // The update check runs while the world loads, so it may never wait long.
    long update_connect_timeout_ms = 1500;
    long update_total_timeout_ms = 3000;
};

// The process-wide settings; set them during start-up, before the files are read.
PersistenceSettings& GetPersistenceSettings();
