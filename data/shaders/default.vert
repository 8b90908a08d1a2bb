#version 110
// Every program but the composition: position through the fixed projection, the first coordinate set
// (with the second in its last two components) and the vertex colour passed on.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
