#version 110
#define HIQ
// An invisible creature: only a faint outline where the sprite's alpha changes.
uniform sampler2D tex;
uniform vec2 tex_size;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 center = texture2D(tex, uv);
    float edge = 0.0;
#ifdef HIQ
    if (tex_size.x > 0.0 && tex_size.y > 0.0) {
        vec2 d = 1.0 / tex_size;
        float around = texture2D(tex, uv + vec2(d.x, 0.0)).a + texture2D(tex, uv - vec2(d.x, 0.0)).a +
                       texture2D(tex, uv + vec2(0.0, d.y)).a + texture2D(tex, uv - vec2(0.0, d.y)).a;
        edge = abs(center.a * 4.0 - around) * 0.25;
    }
#endif
    gl_FragColor = vec4(center.rgb, center.a * (0.04 + 0.2 * edge)) * gl_Color;
}
