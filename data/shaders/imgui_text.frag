#version 110
// GUI text from a smooth font: the glyph's coverage as alpha, in the vertex colour.
uniform sampler2D tex;

void main()
{
    vec4 glyph = texture2D(tex, gl_TexCoord[0].xy);
    gl_FragColor = vec4(gl_Color.rgb, gl_Color.a * glyph.a);
}
