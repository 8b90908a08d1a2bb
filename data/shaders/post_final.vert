#version 110
// The composition quad: sets 1 and 2 on texture unit 0, the glow window on texture unit 1. The sky-light
// and fog windows are affine in the screen position, so they are made here, once a corner, for unit 2.
uniform vec2 world_viewport_size;
uniform vec2 tex_skylight_sample_delta;
uniform vec2 skylight_subpixel_offset;
uniform vec2 tex_fog_sample_delta;
uniform vec2 fog_subpixel_offset;
uniform float camera_inv_zoom_ratio;

// World pixels per sky-light and fog texel; the sky-light texture is 32 texels wide.
const float kSkyCell = 64.0;
const float kSkySize = 32.0;
const float kFogCell = 32.0;

// Where a screen position (0..1 from the top left) falls in a texture of `size` texels of `cell` world
// pixels whose window starts half a texture left of the cell of the camera centre, the screen's middle.
vec2 WindowUv(vec2 screen, vec2 delta, vec2 subpixel, float size, float cell)
{
    vec2 world = delta + (screen - vec2(0.5)) * world_viewport_size + vec2(size * 0.5 * cell);
    return world / (size * cell) + subpixel - vec2(0.5 / size);
}

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    vec2 screen = gl_MultiTexCoord0.zw;
    float fog_size = floor(camera_inv_zoom_ratio * 64.0);
    gl_TexCoord[2].xy = WindowUv(screen, tex_skylight_sample_delta, skylight_subpixel_offset, kSkySize, kSkyCell);
    gl_TexCoord[2].zw = WindowUv(screen, tex_fog_sample_delta, fog_subpixel_offset, fog_size, kFogCell);
    gl_FrontColor = gl_Color;
}
