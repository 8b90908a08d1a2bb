#version 110
// Stains on a sprite, at full strength everywhere.
uniform sampler2D tex;

void main()
{
    gl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
}
