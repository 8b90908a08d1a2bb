#version 110
// A sprite that was just hit: its colour pushed toward white, keeping its shape.
uniform sampler2D tex;
uniform float highlight_amount;

void main()
{
    vec4 color = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
    float amount = clamp(highlight_amount, 0.0, 1.0) * 0.5 + 0.5;
    gl_FragColor = vec4(mix(color.rgb, vec3(1.0), amount), color.a);
}
