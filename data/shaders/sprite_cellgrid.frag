#version 110
#define PIXEL_ART_FILTER
// A sprite made of cells (vegetation, pixel sprites): empty cells stay clear, filled ones opaque.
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
    vec4 cell = texture2D(tex, SampleCoord(gl_TexCoord[0].xy));
    gl_FragColor = vec4(cell.rgb, cell.a) * gl_Color;
}
