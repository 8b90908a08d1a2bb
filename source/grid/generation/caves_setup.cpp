// The reflected operations of the records in caves_setup.h, compiled here once.

#include "grid/generation/caves_setup.h"

KUVO_DEFINE_REFLECTED_RECORD(CaveStructure);
KUVO_DEFINE_REFLECTED_RECORD(CavesSetup);
