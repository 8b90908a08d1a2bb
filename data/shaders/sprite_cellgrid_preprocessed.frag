#version 110
#define PIXEL_ART_FILTER
// The world's cell texture. Without the pixel-art filter each cell is one texel, sampled at its centre;
// with it (after the colour-expanding pass) the seams between cells blend over one screen pixel.
uniform sampler2D tex;
uniform vec2 tex_size;

vec2 SampleCoord(vec2 uv)
{
    if (tex_size.x <= 0.0 || tex_size.y <= 0.0) {
        return uv;
    }
    vec2 texel = uv * tex_size;
#ifdef PIXEL_ART_FILTER
    vec2 seam = floor(texel + 0.5);
    vec2 step = max(fwidth(texel), vec2(0.0001));
    texel = seam + clamp((texel - seam) / step, -0.5, 0.5);
#else
    texel = floor(texel) + 0.5;
#endif
    return texel / tex_size;
}

void main()
{
    gl_FragColor = texture2D(tex, SampleCoord(gl_TexCoord[0].xy)) * gl_Color;
}
