#version 110
#define HIQ
// The composition of the world frame: background and foreground, lit by the sky light (with the time
// of day's colour) and the light target, darkened by the fog of war, with the glow on top, then
// colour grading, the screen overlays and the drugged effects. Set 1 samples the (upside-down)
// pipeline targets, set 2 is the screen position from the top left, texture unit 1 the glow window,
// unit 2 the sky-light and fog windows (made by the vertex program).
uniform sampler2D tex_bg;
uniform sampler2D tex_fg;
uniform sampler2D tex_lights;
uniform sampler2D tex_skylight;
uniform sampler2D tex_noise;
uniform sampler2D tex_perlin_noise;
uniform sampler2D tex_glow;
uniform sampler2D tex_glow_unfiltered;
uniform sampler2D tex_fog;
uniform sampler2D tex_debug;
uniform sampler2D tex_debug2;

uniform vec2 window_size;
uniform vec2 camera_pos;
uniform vec2 camera_subpixel_offset;
uniform float time;
uniform float damage_flash_interpolation;
uniform float low_health_indicator_alpha;
uniform float drugged_distortion_amount;
uniform float drugged_strobe_amount;
uniform float drugged_afterimage_zoom_amount;
uniform float drugged_nightvision_amount;
uniform float dithering_amount;
uniform vec4 sky_light_color;
uniform vec4 additive_overlay_color;
uniform vec4 overlay_color;
uniform vec4 color_correction;
uniform vec4 brightness_contrast_gamma;

vec2 Distort(vec2 uv)
{
    if (drugged_distortion_amount <= 0.0) {
        return uv;
    }
    vec2 wave = texture2D(tex_perlin_noise, uv * 0.5 + vec2(time * 0.02)).rg - 0.5;
    return uv + wave * 0.02 * drugged_distortion_amount;
}

vec3 Grade(vec3 color)
{
    color *= color_correction.rgb;
    color = (color - 0.5) * brightness_contrast_gamma.y + 0.5 + brightness_contrast_gamma.x;
    return pow(max(color, vec3(0.0)), vec3(1.0 / max(brightness_contrast_gamma.z, 0.01)));
}

void main()
{
    vec2 target_uv = Distort(gl_TexCoord[0].xy);
    vec2 screen = gl_TexCoord[0].zw;
    vec4 bg = texture2D(tex_bg, target_uv);
    vec4 fg = texture2D(tex_fg, target_uv);
    if (drugged_afterimage_zoom_amount > 0.0) {
        vec4 zoomed = texture2D(tex_fg, (target_uv - 0.5) * (1.0 - 0.05 * drugged_afterimage_zoom_amount) + 0.5);
        fg = mix(fg, zoomed, 0.3 * drugged_afterimage_zoom_amount);
    }

    vec3 sky_rgb = sky_light_color.zyx; // the time-of-day colour arrives blue first
    float sky = texture2D(tex_skylight, gl_TexCoord[2].xy).r;
    float fog = texture2D(tex_fog, gl_TexCoord[2].zw).r;
    vec3 lights = texture2D(tex_lights, target_uv).rgb;
    vec3 light = min(sky * sky_rgb + lights, vec3(1.0));

    // What was never seen stays dark, except where daylight reaches: the open sky is never fogged.
    fog *= 1.0 - clamp(sky, 0.0, 1.0);
    vec3 background = bg.rgb * sky_rgb * (1.0 - fog);
    vec3 world = fg.rgb * light * (1.0 - fog);
    vec3 color = mix(background, world, fg.a);

    // In high quality the glow is read at the weighted mean (0.6 to 0.4) of the window and the window
    // moved by half the camera's sub-pixel offset: inside a texel the filtered glow changes about linearly,
    // so one read there shows what the mix of a read at each would, for the price of one.
#ifdef HIQ
    vec4 glow = texture2D(tex_glow, gl_TexCoord[1].xy + camera_subpixel_offset * 0.2);
#else
    vec4 glow = texture2D(tex_glow, gl_TexCoord[1].xy);
#endif
    color += glow.rgb * (1.0 - fog);

    color = Grade(color);
    if (drugged_nightvision_amount > 0.0) {
        float luma = dot(color, vec3(0.3, 0.59, 0.11));
        color = mix(color, vec3(0.1, 1.0, 0.2) * (luma * 2.0 + 0.1), drugged_nightvision_amount);
    }
    color *= 1.0 - drugged_strobe_amount * step(0.5, fract(time * 8.0)) * 0.5;
    float vignette = length(screen - 0.5) * 1.4;
    color = mix(color, vec3(0.6, 0.0, 0.0), clamp(vignette * low_health_indicator_alpha, 0.0, 1.0));
    color = mix(color, vec3(1.0, 0.1, 0.1), damage_flash_interpolation * 0.5);
    color = mix(color, overlay_color.rgb, clamp(overlay_color.a, 0.0, 1.0));
    color += additive_overlay_color.rgb * additive_overlay_color.a;
    float noise = texture2D(tex_noise, gl_FragCoord.xy / 1024.0).r;
    color += (noise - 0.5) / 255.0 * dithering_amount;
    gl_FragColor = vec4(color, 1.0);
}
