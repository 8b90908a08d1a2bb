#version 110
// A sprite drawn while its wand fires: brightened and washed with the colour of the shot's light (data.rgb,
// brightest channel 1; black when the shot gave no light), so the shot reads against any background.
uniform sampler2D tex;
uniform vec4 data;

void main()
{
    vec4 color = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
    vec3 bright = min(color.rgb * 1.6 + 0.1, vec3(1.0));
    vec3 flash = clamp(data.rgb, 0.0, 1.0);
    float lit = step(0.001, max(flash.r, max(flash.g, flash.b)));
    vec3 tinted = mix(bright, min(bright * 0.5 + flash * 0.7, vec3(1.0)), 0.75);
    gl_FragColor = vec4(mix(bright, tinted, lit), color.a);
}
