#version 110
// The composition quad: sets 1 and 2 on texture unit 0, the glow window on texture unit 1.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
}
