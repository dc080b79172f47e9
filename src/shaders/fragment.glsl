#version 330 core

// A stand-in scene with the real uniform interface.
uniform float iTime;
uniform vec2 iResolution;
uniform vec3 iCamera;
uniform vec3 iTarget;
uniform vec4 iTovira[20];

in vec4 gl_FragCoord;
out vec4 FragColor;

void main()
{
    vec2 uv = gl_FragCoord.xy / iResolution;
    vec3 sky = mix(vec3(0.94, 0.12, 0.58), vec3(0.06, 0.03, 0.69), uv.y);
    FragColor = vec4(sky * (0.5 + 0.5 * sin(iTime + iCamera.x + iTarget.x + iTovira[0].x)), 1.0);
}
