#pragma once
// Names of banks and their files. The game names a bank by a path such as
// "data/audio/Desktop/ui.snd"; the file is that path cut at its last "." with ".bank" appended
// ("data/audio/Desktop/ui.bank"; a path without "." gets ".bank" appended). Banks come from scripts and
// data, so only paths inside the audio folder are opened.

#include <string>

inline constexpr const char* kAudioFolder = "data/audio/Desktop/";

// The bank file of a bank name.
std::string BankFileFromName(const std::string& name);

// True for a relative path below "data/audio/Desktop/" without "." or ".." components, backslashes or
// empty components.
bool IsInAudioFolder(const std::string& path);

// The file a bank's sound names: the bank file's folder and the sound's relative path; empty when the
// result would leave the audio folder.
std::string ResolveBankSound(const std::string& bank_file, const std::string& sound);
