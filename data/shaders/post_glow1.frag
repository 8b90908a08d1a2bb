#version 110
// Glow reprojection: last frame's glow, moved by the camera's motion; what moved in from outside is dark.
uniform sampler2D tex_glow_prev_frame;
uniform vec2 one_per_glow_texture_size;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
    gl_FragColor = texture2D(tex_glow_prev_frame, uv) * inside.x * inside.y;
}
