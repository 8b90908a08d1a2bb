// The reflected operations of the records in config_drug_fx.h, compiled here once.

#include "components/status/config_drug_fx.h"

KUVO_DEFINE_REFLECTED_RECORD(ConfigDrugFx);
