#version 110
// A sprite drawn while its wand fires: brightened, so the shot reads against any background.
uniform sampler2D tex;

void main()
{
    vec4 color = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
    gl_FragColor = vec4(min(color.rgb * 1.6 + 0.1, vec3(1.0)), color.a);
}
