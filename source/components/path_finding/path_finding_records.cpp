// The reflected operations of the records in path_finding_records.h, compiled here once.

#include "components/path_finding/path_finding_records.h"

KUVO_DEFINE_REFLECTED_RECORD(PathFindingJumpParams);
