#version 110
// Text and tweened sprites: the texture as filtered, tinted by the vertex colour.
uniform sampler2D tex;

void main()
{
    gl_FragColor = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
}
