#version 110
#define PIXEL_ART_FILTER
// The low-resolution frame enlarged to the screen; with the pixel-art filter the enlarged pixels keep
// hard edges but blend over one screen pixel, so the sub-texel scroll moves smoothly.
uniform sampler2D tex;
uniform vec2 tex_size;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
#ifdef PIXEL_ART_FILTER
    vec2 texel = uv * tex_size;
    vec2 seam = floor(texel + 0.5);
    vec2 step = max(fwidth(texel), vec2(0.0001));
    texel = seam + clamp((texel - seam) / step, -0.5, 0.5);
    uv = texel / tex_size;
#endif
    gl_FragColor = texture2D(tex, uv);
}
