#version 110
// A sprite with its stains, fading out toward the top of the body. tex2 is the sprite's UV map (red and
// green: the point of the reference frame this pixel shows, 0..1 across the frame; alpha 0 where the
// sprite has no UV), tex3 the stain atlas, data the stain page: its size (x, y) and position (z, w) in
// atlas coordinates.
uniform sampler2D tex;
uniform sampler2D tex2;
uniform sampler2D tex3;
uniform vec4 data;

// Half a texel of the 1024-texel stain atlas, so that a reference pixel reads its own texel's centre.
const float kAtlasHalfTexel = 0.5 / 1024.0;
// A full stain tints the figure strongly but leaves its own shading readable.
const float kStainStrength = 0.65;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 color = texture2D(tex, uv);
    vec4 map = texture2D(tex2, uv);
    if (map.a > 0.0) {
        vec4 stain = texture2D(tex3, data.zw + map.rg * data.xy + vec2(kAtlasHalfTexel));
        float fade = clamp(0.25 + map.g * 1.5, 0.0, 1.0);
        color.rgb = mix(color.rgb, stain.rgb, clamp(stain.a * fade, 0.0, 1.0) * kStainStrength);
    }
    gl_FragColor = color * gl_Color;
}
