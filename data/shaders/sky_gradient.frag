#version 110
#define HIQ
// The sky's gradient layer: the texture's colours, dithered in high quality so the gradient shows no bands.
uniform sampler2D tex;

void main()
{
    vec4 color = texture2D(tex, gl_TexCoord[0].xy) * gl_Color;
#ifdef HIQ
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    color.rgb += (noise - 0.5) / 255.0;
#endif
    gl_FragColor = color;
}
