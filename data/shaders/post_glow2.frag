#version 110
#define HIQ
// Glow accumulation: this frame's glowing cells and particles over last frame's glow, which spreads a
// little and fades, so glow trails behind moving light.
uniform sampler2D tex_glow_source;
uniform sampler2D tex_glow_source_particles;
uniform sampler2D tex_glow_prev_frame;
uniform vec2 one_per_glow_texture_size;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 previous_uv = gl_TexCoord[0].zw;
    vec2 d = one_per_glow_texture_size;
    vec4 previous = texture2D(tex_glow_prev_frame, previous_uv);
#ifdef HIQ
    previous = previous * 0.4 + (texture2D(tex_glow_prev_frame, previous_uv + vec2(d.x, 0.0)) +
                                 texture2D(tex_glow_prev_frame, previous_uv - vec2(d.x, 0.0)) +
                                 texture2D(tex_glow_prev_frame, previous_uv + vec2(0.0, d.y)) +
                                 texture2D(tex_glow_prev_frame, previous_uv - vec2(0.0, d.y))) * 0.15;
#endif
    vec4 source = texture2D(tex_glow_source, uv);
    vec3 glow = source.rgb * source.a;
    // The particles were drawn into a render target, whose rows run bottom up; the cells' texture runs
    // top down.
    vec4 particles = texture2D(tex_glow_source_particles, vec2(uv.x, 1.0 - uv.y));
    glow += particles.rgb * particles.a;
    gl_FragColor = vec4(max(glow, previous.rgb * 0.9), 1.0);
}
