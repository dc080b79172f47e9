#version 330 core

// The whole picture: one ray per pixel, marched through distance fields of
// hills, a grid floor and twenty tumbling loaves, under a sky with clouds and
// a sinking striped sun. This is its readable form: every function as the plain
// definition, computing everything, some 40 to 60 times slower than the fast form
// the demo runs; R reads only that one. Expressions keep their written order on
// purpose: the hashes multiply large values, and regrouping them moves the hills.

// The scene's numbers, each once, by name; the fast form (src/shaders/fragment.glsl)
// has the same names, and says there which of its bounds follow from each. To change:
// - a loaf's shape: LOAF_RADII (an ellipsoid), LOAF_GROWTH, LOAF_BEND, LOAF_COLOR; the
//   crust's noise and the six cuts are in loafShape. LOAF_REACH must hold the whole
//   loaf (the largest radius plus LOAF_GROWTH, and more where the crust adds);
//   LOAF_NEAR, beyond which a loaf is not shaped, must exceed it.
// - the hills: HILL_SHIFT, HILL_SCALE, HILL_ROUGHNESS, HILL_OCTAVES, HILL_AMPLITUDE,
//   HILL_GREY.
// - the grid: FLOOR_HEIGHT, GRID_LINE, GRID_X_COLOR, GRID_Z_COLOR.
// - the clouds: the LOW_CLOUD_ and HIGH_CLOUD_ names, HIGH_CLOUDS_FROM, CLOUD_REACH;
//   where each layer reads its noise, and its look, in skyColor.
// - the sun: its path in sunDirection (SUNSET_DAY_LEFT), SUN_DISC, SUN_GLOW,
//   SUN_GLOW_COLOR, SUN_COLOR; the stripes in sunBand; SHADOW_K, SKY_FILL, BACK_LIGHT.
// - the colours: the _COLOR names; the grading in grade.
// - the fog: FOG_COLOR, FOG_EXTINCTION, FOG_DENSITY, and HAZE_DENSITY for the sky.

const int LOAF_COUNT = 20;
const float END_TIME = 100.0;   // seconds; the fade-out follows, FADE_OUT long
const float FADE_IN = 2.0;      // seconds
const float FADE_OUT = 5.0;     // seconds
const float FOV_DEGREES = 60.0;

// The march.
const int MARCH_STEPS = 400;
const float NEAR_DIST = 0.0;
const float FAR_DIST = 100.0;
const float EPSILON = 1e-5;
const float CEILING_HEIGHT = 100.0; // rays end at this plane, from either side

// The noise.
const float PI = 3.14159265;
const float OCTAVE_STEP = 1.9; // each octave's frequency over the one before

// The hills.
const vec2 HILL_SHIFT = vec2(50.0, -30.0);
const float HILL_SCALE = 2.0; // world units per noise cell
const float HILL_ROUGHNESS = 1.1;
const int HILL_OCTAVES = 4;
const float HILL_AMPLITUDE = 2.0;
const float HILL_GREY = 0.6; // at the start; it darkens with dayLeft

// The floor and its grid.
const float FLOOR_HEIGHT = 0.3;
const float GRID_LINE = 0.03; // the lines' width
const vec3 GRID_X_COLOR = vec3(1.0, 0.0, 1.0);
const vec3 GRID_Z_COLOR = vec3(0.0, 1.0, 1.0);

// A loaf, in its own frame.
const vec3 LOAF_RADII = vec3(2.2, 0.8, 2.1);
const float LOAF_GROWTH = 0.25; // the body is the ellipsoid grown by this
const float LOAF_BEND = -0.08;
const vec3 LOAF_COLOR = vec3(0.88, 0.52, 0.07);
const float LOAF_REACH = 2.5; // a sphere that holds the whole loaf
const float LOAF_NEAR = 5.0;  // shaped only this near its centre

// The sky and its clouds.
const vec3 SKY_COLOR = vec3(0.06, 0.03, 0.69);
const float LOW_CLOUD_HEIGHT = 2500.0;
const float LOW_CLOUD_ROUGHNESS = 0.9;
const int LOW_CLOUD_OCTAVES = 8;
const float HIGH_CLOUD_HEIGHT = 5000.0; // above the camera
const float HIGH_CLOUD_ROUGHNESS = 0.6;
const int HIGH_CLOUD_OCTAVES = 4;
const float HIGH_CLOUDS_FROM = 75.0; // seconds
const float CLOUD_REACH = 100000.0;  // no layer is drawn farther along the ray

// The sun and the light.
const float SUNSET_DAY_LEFT = 0.2; // dayLeft when the sun meets the horizon
const float SUN_DISC = 0.996;      // cosine of the disc's angular radius
const float SUN_GLOW = 0.995;      // cosine of the glow's
const vec3 SUN_GLOW_COLOR = vec3(1.0, 1.0, 0.5);
const vec3 SUN_COLOR = vec3(0.8, 1.0, 1.0);
const float SHADOW_K = 24.0; // the larger, the sharper the shadows' edges
const float SKY_FILL = 0.1;
const float BACK_LIGHT = 0.4;

// The fog on surfaces, and the haze of the sky.
const vec3 FOG_COLOR = vec3(0.94, 0.12, 0.58);
const vec3 FOG_EXTINCTION = vec3(2.5, 1.5, 1.0); // per channel: red thickens fastest
const float FOG_DENSITY = 0.01;
const float HAZE_DENSITY = 1e-5;

uniform float iTime;
uniform vec2 iResolution;
uniform vec3 iCamera;
uniform vec3 iTarget;
uniform vec4 iTovira[LOAF_COUNT];

in vec4 gl_FragCoord;
out vec4 FragColor;

// Functions rather than globals: a global initialiser cannot read a uniform.
float dayLeft()
{
    return (END_TIME - iTime) / END_TIME;
}

vec3 sunDirection()
{
    float day = dayLeft();
    return normalize(vec3(-97.0 + 100.0 * cos(day - SUNSET_DAY_LEFT), 100.0 * sin(day - SUNSET_DAY_LEFT), -100.0));
}

// ---- Rotations and shapes ----

mat3 rotationX(float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return mat3(1.0, 0.0, 0.0,
                0.0, c, -s,
                0.0, s, c);
}

mat3 rotationY(float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return mat3(c, 0.0, s,
                0.0, 1.0, 0.0,
                -s, 0.0, c);
}

mat3 rotationZ(float angle)
{
    float c = cos(angle);
    float s = sin(angle);
    return mat3(c, -s, 0.0,
                s, c, 0.0,
                0.0, 0.0, 1.0);
}

float sphereDistance(vec3 p, float radius)
{
    return length(p) - radius;
}

float ellipsoidDistance(vec3 p, vec3 radii)
{
    float k0 = length(p / radii);
    float k1 = length(p / (radii * radii));
    return k0 * (k0 - 1.0) / k1;
}

// Triangular cross-section in xy, apex up; signed p.y on purpose.
float prismDistance(vec3 p, vec2 size)
{
    vec3 q = abs(p);
    return max(q.z - size.y, max(0.866025 * q.x + 0.5 * p.y, -p.y) - 0.5 * size.x);
}

vec3 bend(vec3 p, float k)
{
    float angle = k * p.x;
    float c = cos(angle);
    float s = sin(angle);
    return vec3(c * p.x + s * p.y, -s * p.x + c * p.y, p.z);
}

// ---- Noise ----

float latticeHash(vec2 v)
{
    vec2 u = 50.0 * fract(v / PI);
    return 2.0 * fract(u.x * u.y * (u.x + u.y)) - 1.0;
}

float valueNoise(vec2 v)
{
    vec2 i = floor(v);
    vec2 f = fract(v);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = latticeHash(i);
    float b = latticeHash(i + vec2(1.0, 0.0));
    float c = latticeHash(i + vec2(0.0, 1.0));
    float d = latticeHash(i + vec2(1.0, 1.0));
    return a + (b - a) * w.x + (c - a) * w.y + (a - b - c + d) * w.x * w.y;
}

float fractalNoise(vec2 v, float H, int octaves)
{
    float gain = exp2(-H);
    float amplitude = 0.5;
    float frequency = 1.0;
    float sum = 0.0;
    for (int i = 0; i < octaves; i++) {
        sum += amplitude * valueNoise(frequency * v);
        frequency *= OCTAVE_STEP;
        amplitude *= gain;
    }
    return sum;
}

float sineHash(vec2 v)
{
    return fract(sin(dot(v, vec2(12.9898, 78.233))) * 43758.5453);
}

float sineNoise(vec2 v)
{
    vec2 i = floor(v);
    vec2 f = fract(v);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float n = mix(mix(sineHash(i), sineHash(i + vec2(1.0, 0.0)), w.x),
                  mix(sineHash(i + vec2(0.0, 1.0)), sineHash(i + vec2(1.0, 1.0)), w.x), w.y);
    return n * n;
}

// ---- Scene ----

// On a tie the second sample wins.
vec4 nearer(vec4 a, vec4 b)
{
    return a.w < b.w ? a : b;
}

vec4 gridFloor(vec3 p, float height)
{
    vec3 f = fract(p);
    vec3 colour = vec3(0.0);
    if (f.x < GRID_LINE) {
        colour = GRID_X_COLOR;
    } else if (f.z <= GRID_LINE) {
        colour = GRID_Z_COLOR;
    }
    return vec4(colour, p.y - height);
}

vec4 terrain(vec3 p)
{
    float grey = HILL_GREY * dayLeft();
    vec3 colour = vec3(grey, grey, grey);
    if (p.y - FLOOR_HEIGHT < 0.0) {
        return vec4(colour, FAR_DIST);
    }
    float height = HILL_AMPLITUDE * abs(fractalNoise((p.xz + HILL_SHIFT) / HILL_SCALE, HILL_ROUGHNESS, HILL_OCTAVES));
    return vec4(colour, p.y - height);
}

vec4 loafShape(vec3 q)
{
    // Far from the loaf a bounding sphere is enough, and skips the noise and cuts.
    if (sphereDistance(q, LOAF_NEAR) > 0.0) {
        return vec4(vec3(0.0), sphereDistance(q, LOAF_REACH));
    }
    float coarse = sineNoise(q.xz * 5.0);
    float medium = sineNoise(q.xz * 30.0);
    float fine = sineNoise(q.xz * 50.0);
    float d = ellipsoidDistance(bend(q, LOAF_BEND), LOAF_RADII) - LOAF_GROWTH + 0.05 * coarse + 0.01 * medium + 0.005 * fine;
    for (int k = -1; k <= 1; k++) {
        float cut = prismDistance(rotationZ(0.9) * rotationY(0.3) * vec3(q.x + 1.1 * float(k), q.y - 1.55, q.z), vec2(1.0, 6.0))
                  + 0.03 * sineNoise(q.xz * 10.0);
        d = max(d, -cut);
    }
    for (int k = -1; k <= 1; k++) {
        float cut = prismDistance(rotationZ(1.1) * rotationY(-0.8) * vec3(q.x + 1.1 * float(k), q.y - 1.55, q.z), vec2(1.0, 6.0))
                  + 0.03 * sineNoise(q.xz * 10.0);
        d = max(d, -cut);
    }
    vec3 colour = LOAF_COLOR + (0.5 * coarse + 0.5 * medium);
    return vec4(colour, d);
}

vec4 scene(vec3 p)
{
    vec4 t = terrain(p);
    vec4 g = gridFloor(p, FLOOR_HEIGHT);
    vec4 loaves = vec4(vec3(0.0), FAR_DIST);
    for (int j = 0; j < LOAF_COUNT; j++) {
        vec4 e = iTovira[j];
        vec3 q = rotationZ(iTime - e.z) * rotationX(iTime - e.x) * ((p - e.xyz) * e.w);
        vec4 s = loafShape(q) / e.w;
        loaves = nearer(loaves, s);
        if (loaves.w < EPSILON) {
            break;
        }
    }
    return nearer(nearer(t, g), loaves);
}

// ---- Marching, light and fog ----

vec4 march(vec3 origin, vec3 direction, float start, float end)
{
    // Rays stop at the ceiling from either side. Where direction.y is 0 the
    // quotient is infinite or NaN and the comparison leaves end alone.
    float ceiling = (CEILING_HEIGHT - origin.y) / direction.y;
    if (ceiling > 0.0) {
        end = min(end, ceiling);
    }
    float t = start;
    vec3 colour = vec3(1.0, 1.0, 1.0);
    for (int i = 0; i < MARCH_STEPS; i++) {
        float threshold = 0.001 * t;
        vec4 s = scene(origin + t * direction);
        if (s.w < threshold) {
            colour = s.xyz;
            break;
        }
        t = t + 0.5 * s.w;
        if (t >= end) {
            break;
        }
    }
    if (t >= end) {
        return vec4(colour, -1.0);
    }
    return vec4(colour, t);
}

vec3 sceneNormal(vec3 p)
{
    float dx = scene(p + vec3(EPSILON, 0.0, 0.0)).w - scene(p - vec3(EPSILON, 0.0, 0.0)).w;
    float dy = scene(p + vec3(0.0, EPSILON, 0.0)).w - scene(p - vec3(0.0, EPSILON, 0.0)).w;
    float dz = scene(p + vec3(0.0, 0.0, EPSILON)).w - scene(p - vec3(0.0, 0.0, EPSILON)).w;
    return normalize(vec3(dx, dy, dz));
}

// No step cap: every step advances by at least EPSILON, so the loop ends.
float softShadow(vec3 direction, vec3 origin, float k)
{
    float result = 1.0;
    float t = 1.0;
    while (t < FAR_DIST) {
        float h = scene(origin + t * direction).w;
        if (h < EPSILON) {
            return 0.0;
        }
        result = min(result, k * h / t);
        t = t + h;
    }
    return result;
}

vec3 shade(vec3 sun, vec3 p, vec3 colour)
{
    vec3 n = sceneNormal(p);
    vec3 sunLight = vec3(0.0);
    float nd = dot(n, sun);
    if (nd > 0.0) {
        sunLight = clamp(SUN_COLOR * nd * softShadow(sun, p, SHADOW_K), 0.0, 1.0);
    }
    vec3 skyLight = clamp(SUN_COLOR * (0.5 + 0.5 * n.y) * (SKY_FILL * SKY_COLOR), 0.0, 1.0);
    vec3 backLight = vec3(0.0);
    float nb = dot(n, -sun);
    if (nb > 0.0) {
        backLight = clamp(SUN_COLOR * nb * (BACK_LIGHT * SUN_COLOR), 0.0, 1.0);
    }
    return clamp(colour * (sunLight + skyLight + backLight), 0.0, 1.0);
}

vec3 distanceFog(vec3 colour, float t)
{
    vec3 f = exp2(-t * FOG_DENSITY * FOG_EXTINCTION);
    return colour * f + (1.0 - f) * FOG_COLOR;
}

// ---- Sky ----

vec3 sunBand(float dy, vec3 sky)
{
    if (dy > -0.02) return SUN_GLOW_COLOR;
    if (dy > -0.03 && dy < -0.025) return vec3(1.0, 0.75, 0.6);
    if (dy > -0.04 && dy < -0.035) return vec3(1.0, 0.65, 0.7);
    if (dy > -0.05 && dy < -0.045) return vec3(1.0, 0.5, 0.82);
    if (dy > -0.06 && dy < -0.055) return vec3(1.0, 0.5, 0.82);
    if (dy > -0.07 && dy < -0.065) return vec3(1.0, 0.5, 0.92);
    if (dy > -0.08 && dy < -0.075) return vec3(1.0, 0.5, 1.0);
    if (dy > -0.09 && dy < -0.085) return vec3(1.0, 0.5, 1.0);
    return sky;
}

// Nothing here clamps: negative channels of the gradient take part in the blends.
vec3 skyColor(vec3 eye, vec3 rd, vec3 sun)
{
    vec3 col = SKY_COLOR - 0.5 * rd.y;

    if (iTime > HIGH_CLOUDS_FROM) {
        float t = HIGH_CLOUD_HEIGHT / rd.y;
        if (t > 0.0 && t < CLOUD_REACH) {
            vec3 q = eye + t * rd;
            vec2 v = vec2(-6.0 + 0.015 * q.x, 2.0 + 0.003 * q.z);
            float a = smoothstep(0.7, 1.0, fractalNoise(v, HIGH_CLOUD_ROUGHNESS, HIGH_CLOUD_OCTAVES));
            col = mix(col, vec3(1.0, 1.0, 1.0), a);
        }
    }

    // Unguarded division: at the horizon t is infinite and the haze complete.
    float t = (LOW_CLOUD_HEIGHT - eye.y) / rd.y;
    if (t > 0.0 && t < CLOUD_REACH) {
        vec3 q = eye + t * rd;
        vec2 v = 2e-4 * q.xz + vec2(-3.0, 2.0);
        float a = smoothstep(-0.1, 0.8, fractalNoise(v, LOW_CLOUD_ROUGHNESS, LOW_CLOUD_OCTAVES));
        col = mix(col, vec3(1.0, 1.0, 1.0), 0.4 * a);
    }

    vec3 f = exp2(-abs(t) * HAZE_DENSITY * FOG_EXTINCTION);
    col = col * f + (1.0 - f) * FOG_COLOR;

    float s = dot(sun, rd);
    if (s > SUN_DISC) {
        col = sunBand(rd.y - sun.y, col);
    }
    if (s > SUN_GLOW) {
        col = mix(col, SUN_GLOW_COLOR, (s - SUN_GLOW) / (1.0 - SUN_GLOW));
    }
    return col;
}

// ---- Camera and picture ----

vec3 viewRay(float fieldOfView, vec2 resolution, vec2 position)
{
    vec2 xy = position - resolution / 2.0;
    // The whole height, not half: a narrower view than the angle suggests.
    float depth = resolution.y / tan(radians(fieldOfView) / 2.0);
    return normalize(vec3(xy.x, xy.y, -depth));
}

// side = cross(up, forward) points left, so the picture is mirrored left to right.
mat4 lookAtMatrix(vec3 eye, vec3 target, vec3 up)
{
    vec3 forward = normalize(target - eye);
    vec3 side = normalize(cross(up, forward));
    vec3 camUp = cross(forward, side);
    return mat4(vec4(side, 0.0), vec4(camUp, 0.0), vec4(-forward, 0.0), vec4(0.0, 0.0, 0.0, 1.0));
}

vec3 grade(vec3 c)
{
    c.g = pow(c.g, 0.92);
    c = c * vec3(1.02, 0.99, 0.9);
    c.b = c.b + 0.1;
    return smoothstep(0.0, 1.0, c);
}

void main()
{
    vec3 dir = viewRay(FOV_DEGREES, iResolution, gl_FragCoord.xy);
    vec3 eye = iCamera;
    mat4 viewToWorld = lookAtMatrix(eye, iTarget, vec3(0.0, 1.0, 0.0));
    vec3 rd = (viewToWorld * vec4(dir, 0.0)).xyz;
    vec4 hit = march(eye, rd, NEAR_DIST, FAR_DIST);
    vec3 sun = sunDirection();

    if (hit.w < 0.0) {
        // The sky goes out ungraded and unclamped; the colour buffer clamps it.
        FragColor = vec4(skyColor(eye, rd, sun), 1.0);
    } else {
        float t = hit.w;
        vec3 p = eye + t * rd;
        vec3 c = shade(sun, p, hit.xyz);
        c = distanceFog(c, t);
        FragColor = vec4(grade(c), 1.0);
    }

    // Weights are left unclamped: from END_TIME + FADE_OUT on every component goes to 0 or below.
    if (iTime > END_TIME) {
        FragColor = mix(FragColor, vec4(0.0, 0.0, 0.0, 0.0), (iTime - END_TIME) / FADE_OUT);
    } else if (iTime < FADE_IN) {
        FragColor = mix(FragColor, vec4(0.0, 0.0, 0.0, 0.0), (FADE_IN - iTime) / FADE_IN);
    }
}
