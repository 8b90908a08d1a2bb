#pragma once
// Removing saves: a new game or an ended run clears the session's files, and the loading screen's way
// out of a load that hangs clears the world it could not load.

#include <string>

// Deletes every file the file system lists in the folder but those whose path holds "magic_numbers.xml".
void PurgeFolderFiles(const std::string& folder);
// The streamed world ("??SAV/world"), then the first player's and the world state's files, plain and
// enciphered. Further players' files stay.
void DeleteSaveFiles();
// The way out of a hung load: the world state and the whole streamed world go (the stream information
// alone would leave chunks of the old world to be read into a new one), so the next start makes a new
// world.
void DeleteWorldAfterHungLoad();
