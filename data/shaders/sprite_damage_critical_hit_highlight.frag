#version 110
// A critical hit: the sprite flashes a hot red-yellow.
uniform sampler2D tex;
uniform float highlight_amount;

void main()
{
    vec4 color = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
    float amount = clamp(highlight_amount, 0.0, 1.0) * 0.4 + 0.6;
    gl_FragColor = vec4(mix(color.rgb, vec3(1.0, 0.85, 0.2), amount), color.a);
}
