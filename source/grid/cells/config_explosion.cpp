// The reflected operations of the records in config_explosion.h, compiled here once.

#include "grid/cells/config_explosion.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigExplosion);
