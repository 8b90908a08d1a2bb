// The reflected operations of the records in config_parallax_background.h, compiled here once.

#include "render/config_parallax_background.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigParallaxBackground);
