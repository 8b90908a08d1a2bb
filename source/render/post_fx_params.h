#pragma once
// PostFxParams: how gameplay asks the final pass for screen flashes, overlays, colour grading and the
// drugged effects. The renderer keeps one, value-initialised at construction and never reset as a whole;
// each member keeps its last written value from frame to frame. Main thread only.

#include "components/status/config_drug_fx.h"
#include "utils/math/color.h"

namespace render {

struct PostFxParams
{
    ConfigDrugFx drug_fx;
    kuvo::CColorFloat additive_color{0.0f, 0.0f, 0.0f, 0.0f};
    // Drowning's tint; its alpha weighs its colour and adds its square to the overlay's alpha.
    kuvo::CColorFloat additive_fading_color{0.0f, 0.0f, 0.0f, 0.0f};
    kuvo::CColorFloat effect_overlay_color{0.0f, 0.0f, 0.0f, 0.0f};
    kuvo::CColorFloat ui_overlay_color{0.0f, 0.0f, 0.0f, 0.0f};
    kuvo::CColorFloat color_correction{1.0f, 1.0f, 1.0f, 1.0f};
    float damage_flash_interpolation = 0.0f;
    float low_health_indicator_alpha = 0.0f;
    bool dithering_enabled = true;
};

} // namespace render
