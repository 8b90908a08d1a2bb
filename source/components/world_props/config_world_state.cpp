// The reflected operations of the records in config_world_state.h, compiled here once.

#include "components/world_props/config_world_state.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigWorldState);
