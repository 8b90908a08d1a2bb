#version 110
#define PIXEL_ART_FILTER
// A plain sprite. With the pixel-art filter, texels keep hard edges when scaled by non-whole factors:
// the coordinate snaps to the texel centre and blends only across a one-screen-pixel seam.
uniform sampler2D tex;
uniform vec2 tex_size;

vec2 SampleCoord(vec2 uv)
{
#ifdef PIXEL_ART_FILTER
    if (tex_size.x > 0.0 && tex_size.y > 0.0) {
        vec2 texel = uv * tex_size;
        vec2 seam = floor(texel + 0.5);
        vec2 step = max(fwidth(texel), vec2(0.0001));
        texel = seam + clamp((texel - seam) / step, -0.5, 0.5);
        return texel / tex_size;
    }
#endif
    return uv;
}

void main()
{
    gl_FragColor = texture2D(tex, SampleCoord(gl_TexCoord[0].xy)) * gl_Color;
}
