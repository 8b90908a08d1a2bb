#pragma once
// Entity documents from outside that the game takes as they are (a dead player's bones item, a
// developer's prepared player): one read only in part, or that holds no entity, is set aside as
// "<name>.damaged" (numbered when older copies are there) so that nothing tries it again, and the
// caller goes on without it. One larger than the caps below (tunables) is refused before it is
// loaded, the same way: a file of many thousand nested entities would stall the game for minutes.

#include <string>

// The most bytes, depth of nested elements and elements in all of one such document.
extern int ENTITY_FILE_BYTES_MAX;
extern int ENTITY_FILE_DEPTH_MAX;
extern int ENTITY_FILE_ELEMENTS_MAX;

// The refusal of a document that does not read whole (the others name their cap).
inline constexpr char kEntityFileNotWhole[] = "does not read whole";

// Why the plain entity document at the path (of the platform's file system, else plain files) may
// not be taken ("does not read whole", or the cap it passes, named); empty when it may.
std::string EntityFileRefusal(const std::string& path);

// Whether the document at the path may be taken (EntityFileRefusal); when it may not, it is moved
// aside and `what` (for the log, "the bones file") names it in one logged line with the reason.
bool IsWholeEntityFileElseSetAside(const std::string& path, const std::string& what);
