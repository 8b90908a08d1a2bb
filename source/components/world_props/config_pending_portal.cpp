// The reflected operations of the records in config_pending_portal.h, compiled here once.

#include "components/world_props/config_pending_portal.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigPendingPortal);
