#version 110
// Before the cell texture is filtered: empty texels take the colour of their filled neighbours (with
// alpha 0), so that blending across a cell's edge never pulls in black.
uniform sampler2D tex;
uniform vec2 tex_size;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec4 center = texture2D(tex, uv);
    if (center.a > 0.0 || tex_size.x <= 0.0 || tex_size.y <= 0.0) {
        gl_FragColor = center;
        return;
    }
    vec2 d = 1.0 / tex_size;
    vec4 sum = vec4(0.0);
    vec4 n;
    n = texture2D(tex, uv + vec2(d.x, 0.0)); sum += vec4(n.rgb, 1.0) * step(0.001, n.a);
    n = texture2D(tex, uv - vec2(d.x, 0.0)); sum += vec4(n.rgb, 1.0) * step(0.001, n.a);
    n = texture2D(tex, uv + vec2(0.0, d.y)); sum += vec4(n.rgb, 1.0) * step(0.001, n.a);
    n = texture2D(tex, uv - vec2(0.0, d.y)); sum += vec4(n.rgb, 1.0) * step(0.001, n.a);
    gl_FragColor = sum.w > 0.0 ? vec4(sum.rgb / sum.w, 0.0) : center;
}
