// The reflected operations of the records in config_gun.h, compiled here once.

#include "components/wands/config_gun.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigGun);
KUVO_DEFINE_REFLECTED_RECORD(ConfigGunShotEffects);
