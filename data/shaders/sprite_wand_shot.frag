#version 110
// A sprite drawn while its wand fires: brightened and tinted with the colour of the shot's light (data.rgb,
// brightest channel 1; black when the shot gave no light, which leaves only the brightening), so the shot
// reads against any background.
uniform sampler2D tex;
uniform vec4 data;

void main()
{
    vec4 color = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
    vec3 bright = min(color.rgb * 1.6 + 0.1, vec3(1.0));
    vec3 flash = clamp(data.rgb, 0.0, 1.0);
    float lit = step(0.001, max(flash.r, max(flash.g, flash.b)));
    float luma = dot(bright, vec3(0.3, 0.59, 0.11));
    vec3 tinted = min(flash * (0.55 + 0.7 * luma), vec3(1.0));
    gl_FragColor = vec4(mix(bright, tinted, 0.8 * lit), color.a);
}
