// The reflected operations of the records in config_damage_critical.h, compiled here once.

#include "grid/cells/config_damage_critical.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigDamageCritical);
