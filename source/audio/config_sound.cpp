// The reflected operations of the records in config_sound.h, compiled here once.

#include "audio/config_sound.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigSound);
