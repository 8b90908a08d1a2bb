// The reflected operations of the records in config_npc_party.h, compiled here once.

#include "components/world_props/config_npc_party.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigNpcParty);
