#version 110
// Stains on a sprite, fading out toward the sprite's top.
uniform sampler2D tex;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 color = texture2D(tex, uv) * gl_Color;
    gl_FragColor = vec4(color.rgb, color.a * clamp(uv.y * 1.5, 0.0, 1.0));
}
