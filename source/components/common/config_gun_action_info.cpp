// The reflected operations of the records in config_gun_action_info.h, compiled here once.

#include "components/common/config_gun_action_info.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigGunActionInfo);
