#pragma once
// Entity documents from the save folder that the game takes as they are (a dead player's bones item):
// one read only in part, or that holds no entity, is set aside as "<name>.damaged" (numbered when older
// copies are there) so that nothing tries it again, and the caller goes on without it.

#include <string>

// Whether the plain entity document at the path (of the platform's file system) reads whole; when it
// does not, it is moved aside and `what` (for the log, "the bones file") names it in one logged line.
bool IsWholeEntityFileElseSetAside(const std::string& path, const std::string& what);
