#pragma once
// ConfigDrugFx: the strengths of the drugged screen effects (distortion, strobe, after-image and its
// zoom, night vision), blended from the drug amounts and read by the final post-processing pass.

#include "reflection/reflected_record.h"

#define CONFIG_DRUG_FX_MEMBERS(X)                                                                            \
    X(float, distortion_amount, 0.0f, kuvo::meta::Plain(), "")                                               \
    X(float, strobe_amount, 0.0f, kuvo::meta::Plain(), "")                                                   \
    X(float, after_image_amount, 0.0f, kuvo::meta::Plain(), "")                                              \
    X(float, after_image_zoom_mult, 0.0f, kuvo::meta::Plain(), "")                                           \
    X(float, after_image_zoom_amount, 0.0f, kuvo::meta::Plain(), "")                                         \
    X(float, nightvision_amount, 0.0f, kuvo::meta::Plain(), "")

class ConfigDrugFx : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigDrugFx, CONFIG_DRUG_FX_MEMBERS)
};
KUVO_LISTED_AS(ConfigDrugFx, ::kuvo::kListedValue);
