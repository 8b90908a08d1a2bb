#pragma once
// ConfigParallaxBackground: the tuning of the sky and parallax background: where the storm clouds sit
// and how opaque they get with rain, the vertical shifts of the mountains and clouds, the starting
// alphas of the sky gradient and the sunset line, and how fast the clouds follow the weather. Read
// from "data/global/weather_config.xml"; attributes missing there keep these defaults.

#include "reflection/reflected_record.h"

#define CONFIG_PARALLAX_BACKGROUND_MEMBERS(X)                                                                \
    X(bool, debug, false, kuvo::meta::Plain(), "")                                                           \
    X(bool, init_randomize, true, kuvo::meta::Plain(), "")                                                   \
    X(float, storm_clouds_pos_y_0, 130.0f, kuvo::meta::Range(-256.0f, 256.0f), "")                           \
    X(float, storm_clouds_pos_y_1, 40.0f, kuvo::meta::Range(-256.0f, 256.0f), "")                            \
    X(float, storm_alpha_0, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                         \
    X(float, storm_alpha_1, 0.6f, kuvo::meta::Range(0.0f, 1.0f), "")                                         \
    X(float, parallax_offset_y, 50.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                               \
    X(float, mountains_01_offset_y, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                            \
    X(float, mountains_02_offset_y, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                            \
    X(float, clouds_01_offset_y_min, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                           \
    X(float, clouds_01_offset_y_max, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                           \
    X(float, clouds_02_offset_y_min, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                           \
    X(float, clouds_02_offset_y_max, 0.0f, kuvo::meta::Range(-200.0f, 200.0f), "")                           \
    X(float, gradient_sky_alpha, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                    \
    X(float, sunset_alpha, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                          \
    X(float, cloud_coeff, 1.0f / 600.0f, kuvo::meta::Range(0.0f, 1.0f), "")

class ConfigParallaxBackground : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigParallaxBackground, CONFIG_PARALLAX_BACKGROUND_MEMBERS)
};
