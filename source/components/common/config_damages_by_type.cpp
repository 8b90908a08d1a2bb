// The reflected operations of the records in config_damages_by_type.h, compiled here once.

#include "components/common/config_damages_by_type.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigDamagesByType);
