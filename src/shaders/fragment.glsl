#version 330 core

// The whole picture: one ray per pixel, marched through distance fields of
// hills, a grid floor and twenty tumbling loaves, under a sky with clouds and
// a sinking striped sun. Expressions keep their written order on purpose:
// the hashes multiply large values, and regrouping them moves the hills.

// The scene's numbers, each once, by name, as in the readable form
// (src/shaders/readable/fragment.glsl); below them the bounds this file derives from
// them. Try a change there first, then port it here. To change, and what follows:
// - a loaf's shape: LOAF_RADII (an ellipsoid), LOAF_GROWTH, LOAF_BEND, LOAF_COLOR; the
//   crust's noise and the six cuts are in loafShape. LOAF_REACH must hold the whole
//   loaf, and LOAF_NEAR exceed it; the loaves' regions along a ray (mayMeet,
//   stretchAlong), sceneFar and loavesNearNormal use both by name. The body's bound
//   CHORD_* follows LOAF_RADII and LOAF_GROWTH, but CHORD_SLOPE by hand (see there),
//   and holds only while the crust's noise adds to the body and the cuts take from it.
// - the hills: HILL_SHIFT, HILL_SCALE, HILL_ROUGHNESS, HILL_AMPLITUDE, HILL_GREY;
//   HILL_TOP follows. The fast paths take the HILL_OCTAVES (4) two a turn (groundIf),
//   one a turn (normalGround) and four in one turn (noiseTurns): another count needs
//   those loops changed.
// - the grid: FLOOR_HEIGHT, GRID_LINE, GRID_X_COLOR, GRID_Z_COLOR; every bound reads
//   FLOOR_HEIGHT by name.
// - the clouds: the LOW_CLOUD_ and HIGH_CLOUD_ names, HIGH_CLOUDS_FROM, CLOUD_REACH;
//   where each layer reads its noise in lowCloudAt and highCloudAt, its look in
//   skyFrom. noiseTurns takes the low layer's 8 octaves in two turns of four and the
//   high layer's 4 in one: other counts need those turns changed.
// - the sun: its path in sunDirection (SUNSET_DAY_LEFT), SUN_DISC, SUN_GLOW,
//   SUN_GLOW_COLOR, SUN_COLOR; the stripes in sunBand; SHADOW_K (the shadow's settle
//   bound follows), SKY_FILL, BACK_LIGHT.
// - the colours: the _COLOR names; the grading in grade. No bound depends on them.
// - the fog: FOG_COLOR, FOG_EXTINCTION, FOG_DENSITY, and HAZE_DENSITY for the sky.
// - the march: MARCH_STEPS, FAR_DIST and its step of half the distance with a hit
//   threshold of 0.001 a unit are assumed by clearingOf and nothingAhead.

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

// ---- Bounds derived from the numbers above ----

// No hill rises above HILL_AMPLITUDE (0.5 + 0.5 g + ... + 0.5 g^(HILL_OCTAVES - 1)),
// g = 2^-HILL_ROUGHNESS, the most fractalNoise's octaves can add (about 1.786):
// HILL_TOP is that, with room for rounding, up to the next tenth.
const float HILL_GAIN = exp2(-HILL_ROUGHNESS);
const float HILL_PEAK = HILL_AMPLITUDE * 0.5 * (1.0 - pow(HILL_GAIN, float(HILL_OCTAVES))) / (1.0 - HILL_GAIN);
const float HILL_TOP = ceil(10.0 * HILL_PEAK + 0.01) / 10.0;

// A near loaf's shape is at least its body, an ellipsoid estimate of a point as far
// from the centre as p, less LOAF_GROWTH (the crust's noise only adds, and the cuts
// only take away). Over the directions that estimate is a concave function of the
// length, 0 at the largest radius, CHORD_FROM, so at least CHORD_SLOPE (length -
// CHORD_FROM) up to LOAF_NEAR. CHORD_SLOPE is kept at most the estimate's least value
// at LOAF_NEAR over the directions (2.088) over LOAF_NEAR - CHORD_FROM (0.746 for
// these radii); it has no closed form, so change it by hand with LOAF_RADII or
// LOAF_NEAR. CHORD_OFFSET leaves room for rounding.
const float CHORD_FROM = max(LOAF_RADII.x, max(LOAF_RADII.y, LOAF_RADII.z));
const float CHORD_SLOPE = 0.714;
const float CHORD_OFFSET = LOAF_GROWTH + 0.01;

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

// The hashes at the corners of lattice cell i: i, i + (1, 0), i + (0, 1), i + (1, 1).
vec4 latticeCorners(vec2 i)
{
    return vec4(latticeHash(i), latticeHash(i + vec2(1.0, 0.0)), latticeHash(i + vec2(0.0, 1.0)),
                latticeHash(i + vec2(1.0, 1.0)));
}

// valueNoise at v, in the cell whose corner hashes are h.
float valueBetween(vec2 v, vec4 h)
{
    vec2 f = fract(v);
    vec2 w = f * f * (3.0 - 2.0 * f);
    return h.x + (h.y - h.x) * w.x + (h.z - h.x) * w.y + (h.x - h.y - h.z + h.w) * w.x * w.y;
}

float valueNoise(vec2 v)
{
    return valueBetween(v, latticeCorners(floor(v)));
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

// Where the hills read their noise at xz: `shift` is HILL_SHIFT, or HILL_SHIFT with
// a normal sample's offset folded in (normalShift).
vec2 hillNoiseAt(vec2 xz, vec2 shift)
{
    return (xz + shift) / HILL_SCALE;
}

vec4 terrain(vec3 p)
{
    float grey = HILL_GREY * dayLeft();
    vec3 colour = vec3(grey, grey, grey);
    if (p.y - FLOOR_HEIGHT < 0.0) {
        return vec4(colour, FAR_DIST);
    }
    float height = HILL_AMPLITUDE * abs(fractalNoise(hillNoiseAt(p.xz, HILL_SHIFT), HILL_ROUGHNESS, HILL_OCTAVES));
    return vec4(colour, p.y - height);
}

vec4 loafShape(vec3 q)
{
    // Far from the loaf a bounding sphere is enough, and skips the noise and cuts.
    bool far = sphereDistance(q, LOAF_NEAR) > 0.0;
    // The crust's four noises two a turn, then the six cuts three a turn, in the same
    // order: loops that a pixel far from the loaf leaves at once, so that a batch in
    // which no pixel needs the shape (the shape jobs' loop of the pixel run, passed
    // once by every batch) pays for one turn of each. Their bound is not a constant,
    // which the compiler would unroll, writing out every turn again.
    vec4 noise = vec4(0.0); // coarse, medium, fine, and the cuts'
    int turns = far ? 0 : 2;
    int k = 0;
    do {
        if (k >= turns) break;
        vec2 n = vec2(sineNoise(q.xz * (k == 0 ? 5.0 : 50.0)), sineNoise(q.xz * (k == 0 ? 30.0 : 10.0)));
        if (k == 0) noise.xy = n;
        if (k == 1) noise.zw = n;
        k++;
    } while (k < turns);
    float d = ellipsoidDistance(bend(q, LOAF_BEND), LOAF_RADII) - LOAF_GROWTH + 0.05 * noise.x + 0.01 * noise.y + 0.005 * noise.z;
    int c = 0;
    do {
        if (c >= turns) break;
        mat3 turn = c == 0 ? rotationZ(0.9) * rotationY(0.3) : rotationZ(1.1) * rotationY(-0.8);
        for (int m = -1; m <= 1; m++) {
            float cut = prismDistance(turn * vec3(q.x + 1.1 * float(m), q.y - 1.55, q.z), vec2(1.0, 6.0))
                      + 0.03 * noise.w;
            d = max(d, -cut);
        }
        c++;
    } while (c < turns);
    vec3 colour = LOAF_COLOR + (0.5 * noise.x + 0.5 * noise.y);
    return far ? vec4(vec3(0.0), sphereDistance(q, LOAF_REACH)) : vec4(colour, d);
}

// ---- Where loaves can matter along a ray ----

// Away from a loaf's near sphere (LOAF_NEAR / w) the loaf reports its bounding sphere; where
// that is also farther than the floor, the floor or the hills win. Outside both
// regions a loaf changes nothing, so the scene leaves it out there. Each region is
// convex (a ball, and the inside of a paraboloid around the loaf's centre), so it
// meets a ray in one interval. The margin covers rounding and the normal's samples
// just beside the ray; it only ever widens an interval.
const float RAY_MARGIN = 0.1;
const uint ALL_LOAVES = (1u << uint(LOAF_COUNT)) - 1u;
const float NEVER = 1e9;

// The loaves that can matter on a ray, and the stretch of it, from..to, outside
// which none can. An empty stretch has from > to. Past clearFrom the ray is out of
// every near sphere for good, and those loaves report at least loafClear there.
// Past settleFrom, moreover, each of them reports more than 1.01 t / SHADOW_K: a
// shadow ray's k h / t cannot drop below 1.01 k / SHADOW_K on their account.
struct Stretch {
    uint loaves;
    float from;
    float to;
    float clearFrom;
    float loafClear;
    float settleFrom;
};

// The lowest loaf index in a set of loaves. GLSL 3.30 has no findLSB: the lowest set
// bit alone converts to a float exactly, and its exponent is the index.
int lowestLoaf(uint loaves)
{
    uint bit = loaves & (~loaves + 1u);
    return int(floatBitsToUint(float(bit)) >> 23) - 127;
}

// Where a t^2 + 2 b t + c <= 0, for a > 0; empty as (NEVER, -NEVER). The roots in
// the form that does not cancel.
vec2 belowZero(float a, float b, float c)
{
    float disc = b * b - a * c;
    if (disc < 0.0) {
        return vec2(NEVER, -NEVER);
    }
    float q = -(b + (b < 0.0 ? -sqrt(disc) : sqrt(disc)));
    float r0 = q / a;
    float r1 = q != 0.0 ? c / q : r0;
    return vec2(min(r0, r1), max(r0, r1));
}

// Where a ray meets the ball of radius r around a centre at distance `centre`, with
// `along` the dot product of the direction and the way from the centre to the origin.
vec2 nearBall(float along, float centre, float r)
{
    float disc = along * along - (centre - r) * (centre + r);
    float s = sqrt(max(disc, 0.0));
    return disc < 0.0 ? vec2(NEVER, -NEVER) : vec2(-along - s, -along + s);
}

// Whether loaf e's regions, each widened by another margin, can meet the ray from lo
// to hi, without a root or a division for each: the ray's closest point to the ball,
// and the lowest point of the cup's quadratic (whose roots stretchAlong takes) on
// that piece of the ray. A loaf left out here changes no sample on the ray, as its
// regions miss it. `base` and `toMiddle` hold what the loaves share.
bool mayMeet(vec4 e, vec3 origin, vec3 direction, float lo, float hi, float base, float toMiddle, float level)
{
    float size = 1.0 / e.w;
    vec3 u = origin - e.xyz;
    float along = dot(u, direction);
    float square = dot(u, u);
    float tBall = clamp(-along, lo, hi);
    float r = LOAF_NEAR * size + 2.0 * RAY_MARGIN;
    bool ball = square + tBall * (2.0 * along + tBall) <= r * r;
    float h = base + LOAF_REACH * size;
    float b = along - h * direction.y;
    float middle = b * toMiddle;
    float tCup = clamp(middle, lo, hi);
    bool cup = (level * tCup + 2.0 * b) * tCup + (square - h * h) <= 0.0 && h + middle * direction.y >= -RAY_MARGIN;
    return ball || cup;
}

// The loaves whose regions can meet the ray from near to far, a bit each; every loaf
// on a steep ray. Written out loaf by loaf: in a loop, the turns cost more than the
// tests.
#define MAY_MEET(j) (mayMeet(iTovira[j], origin, direction, lo, hi, base, toMiddle, level) ? 1u << j : 0u)

uint loavesMeeting(vec3 origin, vec3 direction, float near, float far)
{
    float level = direction.x * direction.x + direction.z * direction.z;
    float lo = near - RAY_MARGIN;
    float hi = far + RAY_MARGIN;
    float base = origin.y - FLOOR_HEIGHT + 2.0 * RAY_MARGIN;
    float toMiddle = -1.0 / max(level, 1e-4);
    uint maybe = MAY_MEET(0) | MAY_MEET(1) | MAY_MEET(2) | MAY_MEET(3) | MAY_MEET(4)
               | MAY_MEET(5) | MAY_MEET(6) | MAY_MEET(7) | MAY_MEET(8) | MAY_MEET(9)
               | MAY_MEET(10) | MAY_MEET(11) | MAY_MEET(12) | MAY_MEET(13) | MAY_MEET(14)
               | MAY_MEET(15) | MAY_MEET(16) | MAY_MEET(17) | MAY_MEET(18) | MAY_MEET(19);
    return level < 1e-4 ? ALL_LOAVES : maybe;
}

// The stretch of `maybe`, the loaves that loavesMeeting let through, or none.
Stretch stretchAlong(vec3 origin, vec3 direction, float near, float far, uint maybe)
{
    Stretch stretch = Stretch(0u, NEVER, -NEVER, near, NEVER, near);
    float level = direction.x * direction.x + direction.z * direction.z;
    const float slope = 1.01 / SHADOW_K;
    do {
        if (maybe == 0u) break;
        int j = lowestLoaf(maybe);
        maybe ^= 1u << uint(j);
        vec4 e = iTovira[j];
        vec3 u = origin - e.xyz;
        float along = dot(u, direction);
        float centre = length(u);
        float size = 1.0 / e.w;
        vec2 ball = nearBall(along, centre, LOAF_NEAR * size + RAY_MARGIN);
        // |u + t d| - LOAF_REACH / w <= y(t) - FLOOR_HEIGHT, squared; the root pair on the
        // side where the right-hand side is negative is the mirror image, not ours.
        float h = origin.y - FLOOR_HEIGHT + LOAF_REACH * size + RAY_MARGIN;
        vec2 cup = belowZero(level, along - h * direction.y, (centre - h) * (centre + h));
        if (level < 1e-4) {
            cup = vec2(near, far); // straight up or down: not worth the care
        } else if (h + 0.5 * (cup.x + cup.y) * direction.y < -RAY_MARGIN) {
            cup = vec2(NEVER, -NEVER);
        }
        float from = max(min(ball.x, cup.x) - RAY_MARGIN, near);
        float to = min(max(ball.y, cup.y) + RAY_MARGIN, far);
        if (from <= to) {
            stretch.loaves |= 1u << uint(j);
            stretch.from = min(stretch.from, from);
            stretch.to = max(stretch.to, to);
            vec2 nearSphere = nearBall(along, centre, LOAF_NEAR / e.w + RAY_MARGIN);
            float past = nearSphere.x <= nearSphere.y ? max(nearSphere.y + RAY_MARGIN, near) : near;
            stretch.clearFrom = max(stretch.clearFrom, past);
            float closest = length(u + clamp(-along, past, max(past, far)) * direction);
            stretch.loafClear = min(stretch.loafClear, closest - LOAF_REACH / e.w - RAY_MARGIN);
            // |u + t d| >= LOAF_REACH / w + slope t, squared; outside the roots it holds.
            float R = LOAF_REACH / e.w + RAY_MARGIN;
            vec2 cone = belowZero(1.0 - slope * slope, along - R * slope, (centre - R) * (centre + R));
            stretch.settleFrom = max(stretch.settleFrom, max(past, cone.y + RAY_MARGIN));
        }
    } while (maybe != 0u);
    return stretch;
}

vec4 ground(vec3 p)
{
    return nearer(terrain(p), gridFloor(p, FLOOR_HEIGHT));
}

// ground(p).w from the floor's distance, the height it is taken at and the hills'
// height there.
float groundFrom(float floorW, float y, float height)
{
    float hill = floorW < 0.0 ? FAR_DIST : y - height;
    return hill < floorW ? hill : floorW;
}

// fractalNoise's octave frequencies and weights, folded as they are there.
float octaveFrequency(int k)
{
    float frequency = 1.0;
    for (int i = 0; i < k; i++) {
        frequency *= OCTAVE_STEP;
    }
    return frequency;
}

float octaveWeight(float H, int k)
{
    float gain = exp2(-H);
    float amplitude = 0.5;
    for (int i = 0; i < k; i++) {
        amplitude *= gain;
    }
    return amplitude;
}

// Four octaves' frequencies and weights from octave `first` on.
vec4 octaveFrequencies(int first)
{
    return vec4(octaveFrequency(first), octaveFrequency(first + 1), octaveFrequency(first + 2),
                octaveFrequency(first + 3));
}

vec4 octaveWeights(float H, int first)
{
    return vec4(octaveWeight(H, first), octaveWeight(H, first + 1), octaveWeight(H, first + 2),
                octaveWeight(H, first + 3));
}

// ground(p) where `wanted`, its noise in two turns of a loop over pairs of octaves,
// as loafShape's: a batch where no pixel wants it pays for one turn.
vec4 groundIf(vec3 p, bool wanted)
{
    vec2 v = hillNoiseAt(p.xz, HILL_SHIFT);
    vec4 frequencies = octaveFrequencies(0);
    vec4 amplitudes = octaveWeights(HILL_ROUGHNESS, 0);
    float sum = 0.0;
    int turns = wanted ? 2 : 0;
    int k = 0;
    do {
        if (k >= turns) break;
        vec2 f = k == 0 ? frequencies.xy : frequencies.zw;
        vec2 a = k == 0 ? amplitudes.xy : amplitudes.zw;
        sum += a.x * valueNoise(f.x * v);
        sum += a.y * valueNoise(f.y * v);
        k++;
    } while (k < turns);
    float grey = HILL_GREY * dayLeft();
    vec4 hills = p.y - FLOOR_HEIGHT < 0.0 ? vec4(vec3(grey), FAR_DIST) : vec4(vec3(grey), p.y - HILL_AMPLITUDE * abs(sum));
    return nearer(hills, gridFloor(p, FLOOR_HEIGHT));
}

// A scene sample taken in two parts. The first holds the hills, the floor and the
// far loaves; the near loaves, which must be shaped, are left for the second.
// Where none is near, the first part is already the whole sample.
struct Partial {
    vec4 ground;     // nearer(terrain, gridFloor)
    vec4 loaves;     // the union of the far loaves so far
    int winner;      // the index of the loaf in `loaves`, -1 for none
    uint nearLoaves; // still to be shaped
};

// Far loaves need no rotation: turning keeps a point's length.
// A near loaf is at least its chord (see CHORD_SLOPE). Where that lies beyond both
// the ground and EPSILON, by more than rounding, the loaf can neither win nor stop
// the union, so it is left out.
Partial sceneFar(vec3 p, uint candidates, vec4 groundSample)
{
    Partial part = Partial(groundSample, vec4(vec3(0.0), FAR_DIST), -1, 0u);
    float beyond = max(part.ground.w, EPSILON) + 0.001;
    do {
        if (candidates == 0u) break;
        int j = lowestLoaf(candidates);
        candidates ^= 1u << uint(j);
        vec4 e = iTovira[j];
        float reach = length((p - e.xyz) * e.w);
        if (reach - LOAF_NEAR > 0.0) {
            vec4 s = vec4(vec3(0.0), reach - LOAF_REACH) / e.w;
            part.winner = part.loaves.w < s.w ? part.winner : j;
            part.loaves = nearer(part.loaves, s);
        } else if ((CHORD_SLOPE * (reach - CHORD_FROM) - CHORD_OFFSET) / e.w <= beyond) {
            part.nearLoaves |= 1u << uint(j);
        }
    } while (candidates != 0u);
    return part;
}

// Near loaf j's sample s joins the union in `part` as in a pass in array order:
// ties go to the later loaf.
void joinNear(inout Partial part, int j, vec4 s)
{
    bool wins = j > part.winner ? !(part.loaves.w < s.w) : s.w < part.loaves.w;
    if (wins) {
        part.loaves = s;
        part.winner = j;
    }
}

vec4 loafSample(vec3 p, int j)
{
    vec4 e = iTovira[j];
    return loafShape(rotationZ(iTime - e.z) * rotationX(iTime - e.x) * ((p - e.xyz) * e.w)) / e.w;
}

// The whole sample: the loaves' union as one pass in array order with nearer and
// the stop below EPSILON gives it. A far loaf reports at least LOAF_REACH / w, so only a
// near one can stop the union early.
vec4 sceneNear(vec3 p, Partial part)
{
    uint nearLoaves = part.nearLoaves;
    do {
        if (nearLoaves == 0u) break;
        int j = lowestLoaf(nearLoaves);
        nearLoaves ^= 1u << uint(j);
        vec4 s = loafSample(p, j);
        if (s.w < EPSILON) {
            return nearer(part.ground, s);
        }
        joinNear(part, j, s);
    } while (nearLoaves != 0u);
    return nearer(part.ground, part.loaves);
}

// ---- Marching, light and fog ----

// Every branch and every loop turn costs a whole batch of pixels, so the marches
// below end as soon as their outcome is known, and sample the loaves only on the
// stretch of the ray where one can matter: elsewhere a sample is the ground's alone.

// One step of the march with the sample s at t; true when the march ends.
bool marchStep(vec4 s, inout float t, inout vec3 colour, float end)
{
    float threshold = 0.001 * t;
    if (s.w < threshold) {
        colour = s.xyz;
        return true;
    }
    t = t + 0.5 * s.w;
    return t >= end;
}

// From t to end the ray stays clear of the hills, the floor and the loaves by more
// than any hit threshold, and every step moves at least half the clearance at its
// start (0.49 with rounding). When the steps left are sure to reach end, the march
// misses. A rising ray's clearance of the ground grows with each step, so its steps
// grow geometrically: from a clearance of `enough`, 198 steps cover FAR_DIST, and
// with the loaves 2 or more away at most 102 more. What does not change along the
// ray is worked out once, in clearingOf.
struct Clearing {
    float end;
    float least;  // with the hills' clearance where the ray is: the least clearance ahead
    float slope;  // the hills' clearance must exceed slope t + offset
    float offset;
    float from;   // clearFrom, or NEVER where the loaves or the end lie too near
    float enough; // or NEVER where the loaves lie less than 2 away
};

Clearing clearingOf(vec3 origin, vec3 direction, float end, Stretch stretch)
{
    float rise = direction.y;
    float enough = rise > 1e-3 ? FAR_DIST * rise / (exp2(198.0 * log2(1.0 + 0.49 * rise)) - 1.0) : NEVER;
    float least = min(origin.y + end * rise - HILL_TOP, stretch.loafClear);
    float beyond = 0.001 * end + 0.01; // above every hit threshold
    // A ray that climbs faster than the threshold grows (0.001 a unit) stays clear of
    // the hills by more than it once it is here; the loaves must be clear at once.
    // Any other ray must be clear of everything at its lowest, at the end.
    bool climbing = rise > 0.0011;
    bool possible = climbing ? stretch.loafClear > beyond : least > beyond;
    return Clearing(end, least, climbing ? 0.001 : 0.0, climbing ? 0.01 : beyond,
                    possible ? stretch.clearFrom : NEVER, stretch.loafClear > 2.0 ? enough : NEVER);
}

bool nothingAhead(float height, float t, int i, Clearing c)
{
    float now = height - HILL_TOP;
    float least = min(now, c.least);
    bool reached = c.end - t < 0.49 * least * float(MARCH_STEPS - i - 2) || (i < MARCH_STEPS - 300 && now > c.enough);
    return t >= c.from && now > c.slope * t + c.offset && reached;
}

// A view ray's march: t after i steps, the colour met, whether it has ended, and
// `sampled`, the ground's distance at the last sample. It ends at clearing.end.
struct March {
    Clearing clearing;
    float t;
    int i;
    vec3 colour;
    bool ended;
    float sampled;
};

// The march on the ground alone, while t < until.
// `looped`: the ground's noise taken by groundIf.
void groundMarch(vec3 origin, vec3 direction, float until, bool looped, inout March m)
{
    do {
        if (m.ended || m.i >= MARCH_STEPS || m.t >= until) break;
        // The sample is taken whatever the test says, so that it need not wait for it:
        // each step waits for the one before, and the test runs beside the sample.
        vec3 q = origin + m.t * direction;
        bool clear = nothingAhead(q.y, m.t, m.i, m.clearing);
        vec4 s = looped ? groundIf(q, true) : ground(q);
        if (clear) {
            m.t = m.clearing.end;
            m.ended = true;
        } else {
            m.sampled = s.w;
            m.ended = marchStep(s, m.t, m.colour, m.clearing.end);
            m.i++;
        }
    } while (!m.ended && m.i < MARCH_STEPS && m.t < until);
}

// Rays stop at the ceiling from either side. Where direction.y is 0 the
// quotient is infinite or NaN and the comparison leaves end alone.
float belowCeiling(vec3 origin, vec3 direction, float end)
{
    float ceiling = (CEILING_HEIGHT - origin.y) / direction.y;
    return ceiling > 0.0 ? min(end, ceiling) : end;
}

// `stretch`: stretchAlong for this ray, from start to at least end. Pixels run in
// batches that pass through every branch any of them takes, and a loop runs until
// its last pixel leaves it. So a pixel whose step needs a loaf shaped leaves the
// inner loop and waits until the whole batch is there; the shape is then computed
// once for all of them, instead of on every step of every pixel.
vec4 march(vec3 origin, vec3 direction, float start, float end, Stretch stretch)
{
    end = belowCeiling(origin, direction, end);
    March m = March(clearingOf(origin, direction, end, stretch), start, 0, vec3(1.0, 1.0, 1.0), false, 0.0);
    // Before the loaves' stretch the ground alone, then the stretch, then the
    // ground again: t only grows.
    groundMarch(origin, direction, stretch.from, false, m);
    do {
        if (m.ended || m.i >= MARCH_STEPS || m.t > stretch.to) break;
        vec3 p;
        Partial part;
        bool shapeNeeded = false;
        do {
            if (m.i >= MARCH_STEPS || m.t > stretch.to) break;
            if (nothingAhead(origin.y + m.t * direction.y, m.t, m.i, m.clearing)) {
                m.t = end;
                m.ended = true;
                break;
            }
            p = origin + m.t * direction;
            part = sceneFar(p, stretch.loaves, ground(p));
            if (part.nearLoaves != 0u) {
                shapeNeeded = true;
                break;
            }
            if (marchStep(nearer(part.ground, part.loaves), m.t, m.colour, end)) {
                m.ended = true;
                break;
            }
            m.i++;
        } while (m.i < MARCH_STEPS && m.t <= stretch.to);
        if (shapeNeeded) {
            m.ended = marchStep(sceneNear(p, part), m.t, m.colour, end);
            m.i++;
        }
    } while (!m.ended && m.i < MARCH_STEPS && m.t <= stretch.to);
    groundMarch(origin, direction, NEVER, false, m);
    if (m.t >= end) {
        return vec4(m.colour, -1.0);
    }
    return vec4(m.colour, m.t);
}

// The plain forms, for any point or ray: every loaf may matter. Only the test probes
// call them, as they do sceneNormal(p), softShadow and shade below, and skyColor;
// main takes the same steps in pixelColour.
vec4 scene(vec3 p)
{
    return sceneNear(p, sceneFar(p, ALL_LOAVES, ground(p)));
}

vec4 march(vec3 origin, vec3 direction, float start, float end)
{
    float far = max(start, end);
    return march(origin, direction, start, end, stretchAlong(origin, direction, start, far, loavesMeeting(origin, direction, start, far)));
}

// The loaf part of the union at one sample, in array order: u the union so far,
// stopped once it fell below EPSILON.
void unite(inout float u, inout bool stopped, float s)
{
    if (!stopped) {
        u = u < s ? u : s;
        stopped = u < EPSILON;
    }
}

// Of `loaves`, those that can win one of the normal's samples around p, where the
// ground's largest sample is `highest`.
uint loavesNearNormal(vec3 p, uint loaves, float highest)
{
    float reach = highest + 0.01;
    uint near = 0u;
    do {
        if (loaves == 0u) break;
        int j = lowestLoaf(loaves);
        loaves ^= 1u << uint(j);
        vec4 e = iTovira[j];
        float d = length(p - e.xyz);
        if (d * e.w <= LOAF_NEAR + 0.01 * e.w || d - LOAF_REACH / e.w <= reach) {
            near |= 1u << uint(j);
        }
    } while (loaves != 0u);
    return near;
}

// The normal from the ground's samples g and the loaves' u at p + e and p - e along
// x, y and z: nearer(ground, loaves) on each sample, then central differences.
vec3 normalFrom(vec3 gPlus, vec3 gMinus, vec3 uPlus, vec3 uMinus)
{
    float dx = (gPlus.x < uPlus.x ? gPlus.x : uPlus.x) - (gMinus.x < uMinus.x ? gMinus.x : uMinus.x);
    float dy = (gPlus.y < uPlus.y ? gPlus.y : uPlus.y) - (gMinus.y < uMinus.y ? gMinus.y : uMinus.y);
    float dz = (gPlus.z < uPlus.z ? gPlus.z : uPlus.z) - (gMinus.z < uMinus.z ? gMinus.z : uMinus.z);
    return normalize(vec3(dx, dy, dz));
}

// The normal's sample k: p + e and p - e along x, y and z, in that order.
vec3 normalSample(vec3 p, int k)
{
    vec3 e = vec3(k < 2 ? EPSILON : 0.0, k == 2 || k == 3 ? EPSILON : 0.0, k > 3 ? EPSILON : 0.0);
    return (k & 1) == 0 ? p + e : p - e;
}

// `loaves`: those of the ray that met p. The six ground samples are written out:
// their offsets must stay constants the compiler folds into the sums that follow,
// as it does in the plain scene. The loaves are shaped in one loop over (loaf,
// sample) pairs, and only those that can win at one of the samples: a loaf farther
// from p than the ground's largest sample, by more than the offsets and rounding,
// loses every sample to the ground whether it is in the union or not, and a far
// loaf (at least LOAF_REACH / w) never stops the union.
vec3 sceneNormal(vec3 p, uint loaves)
{
    vec3 p0 = normalSample(p, 0);
    vec3 p1 = normalSample(p, 1);
    vec3 p2 = normalSample(p, 2);
    vec3 p3 = normalSample(p, 3);
    vec3 p4 = normalSample(p, 4);
    vec3 p5 = normalSample(p, 5);
    float g0 = ground(p0).w;
    float g1 = ground(p1).w;
    float g2 = ground(p2).w;
    float g3 = ground(p3).w;
    float g4 = ground(p4).w;
    float g5 = ground(p5).w;
    uint near = loavesNearNormal(p, loaves, max(max(max(g0, g1), max(g2, g3)), max(g4, g5)));
    float u0 = FAR_DIST, u1 = FAR_DIST, u2 = FAR_DIST, u3 = FAR_DIST, u4 = FAR_DIST, u5 = FAR_DIST;
    bool s0 = false, s1 = false, s2 = false, s3 = false, s4 = false, s5 = false;
    int j = 0;
    int k = 6;
    do {
        if (k == 6) {
            if (near == 0u) {
                break;
            }
            j = lowestLoaf(near);
            near ^= 1u << uint(j);
            k = 0;
        }
        vec3 q = k == 0 ? p0 : k == 1 ? p1 : k == 2 ? p2 : k == 3 ? p3 : k == 4 ? p4 : p5;
        float s = loafSample(q, j).w;
        if (k == 0) unite(u0, s0, s);
        if (k == 1) unite(u1, s1, s);
        if (k == 2) unite(u2, s2, s);
        if (k == 3) unite(u3, s3, s);
        if (k == 4) unite(u4, s4, s);
        if (k == 5) unite(u5, s5, s);
        k++;
    } while (k < 6 || near != 0u);
    return normalFrom(vec3(g0, g2, g4), vec3(g1, g3, g5), vec3(u0, u2, u4), vec3(u1, u3, u5));
}

vec3 sceneNormal(vec3 p)
{
    return sceneNormal(p, ALL_LOAVES);
}

// One step of the shadow march with the distance h at t; true when it ends.
bool shadowStep(float h, inout float t, inout float result, float k)
{
    if (h < EPSILON) {
        result = 0.0;
        return true;
    }
    result = min(result, k * h / t);
    t = t + h;
    return false;
}

// Past settleFrom, at least `a` above the hills at t and rising at direction.y,
// every later ground sample (t' < FAR_DIST) has h >= a + (t' - t) direction.y, so
// k h / t' stays above the smaller of its values at t and at FAR_DIST; the loaves
// keep k h / t' above 1.01 k / SHADOW_K. Once that bound exceeds result, with room
// for rounding, result can no longer change.
bool settled(vec3 origin, vec3 direction, float t, float result, float k, Stretch stretch)
{
    float a = origin.y + t * direction.y - HILL_TOP;
    float last = a + (FAR_DIST - t) * direction.y;
    float lowest = k * min(min(a / t, last / FAR_DIST), 1.01 / SHADOW_K);
    return t >= stretch.settleFrom && min(a, last) > 0.01 && lowest > 1.001 * result;
}

// The shadow march on the ground alone, from t while t < until.
void groundShadow(vec3 direction, vec3 origin, float k, Stretch stretch, float until,
                  inout float t, inout float result, inout bool ended)
{
    do {
        if (ended || t >= FAR_DIST || t >= until) break;
        if (settled(origin, direction, t, result, k, stretch)) {
            ended = true;
            break;
        }
        ended = shadowStep(ground(origin + t * direction).w, t, result, k);
    } while (!ended && t < FAR_DIST && t < until);
}

// Every sample is at most the floor's distance, so a shadow ray that goes below the
// floor before FAR_DIST never passes it: its steps shrink until one is below
// EPSILON, and the light is blocked.
bool shadowSinks(vec3 origin, vec3 direction)
{
    return origin.y + FAR_DIST * direction.y < FLOOR_HEIGHT - 0.01;
}

// No step cap: every step advances by at least EPSILON, so the loop ends. Near
// loaves wait as in march.
float softShadow(vec3 direction, vec3 origin, float k, Stretch stretch)
{
    if (shadowSinks(origin, direction)) {
        return 0.0;
    }
    float result = 1.0;
    float t = 1.0;
    bool ended = false;
    groundShadow(direction, origin, k, stretch, stretch.from, t, result, ended);
    do {
        if (ended || t >= FAR_DIST || t > stretch.to) break;
        vec3 p;
        Partial part;
        bool shapeNeeded = false;
        do {
            if (t >= FAR_DIST || t > stretch.to) break;
            if (settled(origin, direction, t, result, k, stretch)) {
                ended = true;
                break;
            }
            p = origin + t * direction;
            part = sceneFar(p, stretch.loaves, ground(p));
            if (part.nearLoaves != 0u) {
                shapeNeeded = true;
                break;
            }
            if (shadowStep(nearer(part.ground, part.loaves).w, t, result, k)) {
                ended = true;
                break;
            }
        } while (t < FAR_DIST && t <= stretch.to);
        if (shapeNeeded) {
            ended = shadowStep(sceneNear(p, part).w, t, result, k);
        }
    } while (!ended && t < FAR_DIST && t <= stretch.to);
    groundShadow(direction, origin, k, stretch, NEVER, t, result, ended);
    return result;
}

float softShadow(vec3 direction, vec3 origin, float k)
{
    return softShadow(direction, origin, k, stretchAlong(origin, direction, 1.0, FAR_DIST, loavesMeeting(origin, direction, 1.0, FAR_DIST)));
}

// `loaves`: those of the view ray that met p.
// The light on a surface of normal n, with `shadow` the shadow march's value where
// it faces the sun.
vec3 lit(vec3 sun, vec3 n, float shadow, vec3 colour)
{
    vec3 sunLight = vec3(0.0);
    float nd = dot(n, sun);
    if (nd > 0.0) {
        sunLight = clamp(SUN_COLOR * nd * shadow, 0.0, 1.0);
    }
    vec3 skyLight = clamp(SUN_COLOR * (0.5 + 0.5 * n.y) * (SKY_FILL * SKY_COLOR), 0.0, 1.0);
    vec3 backLight = vec3(0.0);
    float nb = dot(n, -sun);
    if (nb > 0.0) {
        backLight = clamp(SUN_COLOR * nb * (BACK_LIGHT * SUN_COLOR), 0.0, 1.0);
    }
    return clamp(colour * (sunLight + skyLight + backLight), 0.0, 1.0);
}

vec3 shade(vec3 sun, vec3 p, vec3 colour)
{
    vec3 n = sceneNormal(p);
    float shadow = dot(n, sun) > 0.0 ? softShadow(sun, p, SHADOW_K) : 0.0;
    return lit(sun, n, shadow, colour);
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

// How far along the ray each cloud layer lies, and whether it is drawn there.
// Unguarded divisions: at the horizon the distances are infinite.
float highCloudDistance(vec3 rd)
{
    return HIGH_CLOUD_HEIGHT / rd.y;
}

float lowCloudDistance(vec3 eye, vec3 rd)
{
    return (LOW_CLOUD_HEIGHT - eye.y) / rd.y;
}

bool cloudDrawn(float t)
{
    return t > 0.0 && t < CLOUD_REACH;
}

// Where the high and the low cloud layer read their noise along the ray.
vec2 highCloudAt(vec3 eye, vec3 rd)
{
    vec3 q = eye + highCloudDistance(rd) * rd;
    return vec2(-6.0 + 0.015 * q.x, 2.0 + 0.003 * q.z);
}

vec2 lowCloudAt(vec3 eye, vec3 rd)
{
    vec3 q = eye + lowCloudDistance(eye, rd) * rd;
    return 2e-4 * q.xz + vec2(-3.0, 2.0);
}

// The sky, given the two layers' noise there (fractalNoise at highCloudAt and at
// lowCloudAt, with each layer's roughness and octaves). Nothing here clamps: negative channels
// of the gradient take part in the blends.
vec3 skyFrom(vec3 eye, vec3 rd, vec3 sun, float highNoise, float lowNoise)
{
    vec3 col = SKY_COLOR - 0.5 * rd.y;

    if (iTime > HIGH_CLOUDS_FROM) {
        if (cloudDrawn(highCloudDistance(rd))) {
            float a = smoothstep(0.7, 1.0, highNoise);
            col = mix(col, vec3(1.0, 1.0, 1.0), a);
        }
    }

    // At the horizon t is infinite and the haze complete.
    float t = lowCloudDistance(eye, rd);
    if (cloudDrawn(t)) {
        float a = smoothstep(-0.1, 0.8, lowNoise);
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

vec3 skyColor(vec3 eye, vec3 rd, vec3 sun)
{
    return skyFrom(eye, rd, sun, fractalNoise(highCloudAt(eye, rd), HIGH_CLOUD_ROUGHNESS, HIGH_CLOUD_OCTAVES),
                   fractalNoise(lowCloudAt(eye, rd), LOW_CLOUD_ROUGHNESS, LOW_CLOUD_OCTAVES));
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

// ---- One pixel ----

// Pixels run in batches that pass through every branch any of them takes, and a loop
// runs until its last pixel leaves it: an `if` skips nothing, and every loop is
// passed at least once. So main does not call the functions above one after another,
// each with its own loops over the loaves, but gives each pixel one run: its march on
// the ground up to the first stretch where loaves can matter, then, until it is done,
// the steps on the loaves' stretches (the march's and the shadow's) with the shapes
// they and the normal wait for, the march on past its stretch, the normal and the
// shadow's stretch once the march has met a surface, and one loop taking one noise a
// turn for the shadow march, the cloud layers or a normal's sample, whichever the
// pixel is at. A sky pixel pays for no shadow march, and one loop over the loaves'
// shapes serves the march, the shadow and the normal. Each sample and step is the
// one its own function above takes (march, sceneNormal, softShadow, skyColor), in
// the same order and from the same expressions, so it cannot change a pixel.
const int MARCHING = 0;
const int NORMAL = 1;
const int SHADOW = 2;
const int SKY = 3;
const int DONE = 4;

// The normal: ground (g) and loaf (u) samples at p + e and p - e along x, y, z, from
// five noises (k counts them), the two y samples sharing one; `jobs`: the loaves
// still to be shaped at its samples, at sample `next` first.
struct NormalRun {
    int k;
    vec3 gPlus;
    vec3 gMinus;
    vec3 uPlus;
    vec3 uMinus;
    bvec3 stopPlus;
    bvec3 stopMinus;
    uint jobs;
    int next;
    vec3 n;
};

// The shadow march, t along the sun from the surface point, on `stretch`.
struct ShadowRun {
    Stretch stretch;
    float t;
    float result;
    float value; // the shadow, once the march is done
};

// A march or shadow sample at `at` waiting for its near loaves (`left`) to be
// shaped, as in sceneNear; `whole`: the whole sample, where a loaf stopped the union.
struct ShapeWait {
    bool due;
    vec3 at;
    Partial part;
    uint left;
    bool stopped;
    vec4 whole;
};

// The clouds: `next` the layer's noise to take, the low layer in two halves of four
// octaves (0, 1), the high one (2), or none (3); where each reads it, and its value.
struct Clouds {
    int next;
    bool highOn;
    vec2 lowAt;
    vec2 highAt;
    float low;
    float high;
};

// One pixel's run, as its pieces hand it on. `phase` says what it is at; `p` is
// where the march met a surface, and `surfaceDue` that it has just met it.
struct Pixel {
    int phase;
    Stretch stretch;
    March march;
    vec3 p;
    bool surfaceDue;
    NormalRun normal;
    ShadowRun shadow;
    ShapeWait shape;
    Clouds clouds;
};

// Four octaves of fractalNoise added to sum, in its order.
float fourOctaves(vec2 v, float sum, vec4 frequency, vec4 weight)
{
    sum += weight.x * valueNoise(frequency.x * v);
    sum += weight.y * valueNoise(frequency.y * v);
    sum += weight.z * valueNoise(frequency.z * v);
    sum += weight.w * valueNoise(frequency.w * v);
    return sum;
}

// The hills' shift for the normal's noise k (of five: p + e and p - e along x, p,
// then p + e and p - e along z), with sceneNormal's offset folded in as the compiler
// folds it there.
vec2 normalShift(int k)
{
    float cx = k == 0 ? HILL_SHIFT.x + EPSILON : k == 1 ? HILL_SHIFT.x - EPSILON : HILL_SHIFT.x;
    float cz = k == 3 ? HILL_SHIFT.y + EPSILON : k == 4 ? HILL_SHIFT.y - EPSILON : HILL_SHIFT.y;
    return vec2(cx, cz);
}

bool onStretch(float t, Stretch stretch)
{
    return t >= stretch.from && t <= stretch.to;
}

bool offStretch(float t, Stretch stretch)
{
    return t < stretch.from || t > stretch.to;
}

void shadowDone(inout Pixel px)
{
    px.shadow.value = px.shadow.result;
    px.phase = DONE;
}

// A step of the shadow march with the distance h.
void shadowTakes(float h, inout Pixel px)
{
    if (shadowStep(h, px.shadow.t, px.shadow.result, SHADOW_K) || px.shadow.t >= FAR_DIST) {
        shadowDone(px);
    }
}

// After the march: the normal where the ray met a surface, else the clouds it sees.
// A march that ran out of steps took no sample where it ended.
void endMarch(vec3 eye, vec3 rd, inout Pixel px)
{
    if (px.march.t < px.march.clearing.end) {
        px.phase = NORMAL;
        px.p = eye + px.march.t * rd;
        px.surfaceDue = true;
        px.march.sampled = px.march.ended ? px.march.sampled : NEVER;
    } else {
        px.phase = px.clouds.next < 3 ? SKY : DONE;
    }
}

// The step of the march or of the shadow march, whichever the pixel is at, with the
// scene sample s, whose ground part is `groundW`.
void takeStep(vec4 s, float groundW, vec3 eye, vec3 rd, inout Pixel px)
{
    if (px.phase == MARCHING) {
        px.march.sampled = groundW;
        px.march.ended = marchStep(s, px.march.t, px.march.colour, px.march.clearing.end);
        px.march.i++;
        if (px.march.ended || px.march.i >= MARCH_STEPS) {
            endMarch(eye, rd, px);
        }
    } else {
        shadowTakes(s.w, px);
    }
}

// The normal from its samples; then the shadow march where the surface faces the sun
// (softShadow's start), else nothing more.
void endNormal(vec3 sun, inout Pixel px)
{
    px.normal.n = normalFrom(px.normal.gPlus, px.normal.gMinus, px.normal.uPlus, px.normal.uMinus);
    px.phase = DONE;
    if (dot(px.normal.n, sun) > 0.0) {
        if (shadowSinks(px.p, sun)) {
            px.shadow.value = 0.0;
        } else {
            px.phase = SHADOW;
            px.shadow.t = 1.0;
            px.shadow.result = 1.0;
        }
    }
}

// sceneNormal's ground samples at p + e and p - e along x, y and z, from five noise
// values of the hills: at p (for both y samples) and at the four samples beside it.
// Those lie within 1e-5 of p, so in each octave they nearly always share p's lattice
// cell, and with it its four hashes, the costly part of the noise: here each octave
// hashes once. False where a sample lies across a cell edge from p; its samples are
// then taken one by one.
bool normalGround(vec3 p, bool wanted, out vec3 gPlus, out vec3 gMinus)
{
    vec2 at = hillNoiseAt(p.xz, normalShift(2));
    vec2 atPlusX = hillNoiseAt(p.xz, normalShift(0));
    vec2 atMinusX = hillNoiseAt(p.xz, normalShift(1));
    vec2 atPlusZ = hillNoiseAt(p.xz, normalShift(3));
    vec2 atMinusZ = hillNoiseAt(p.xz, normalShift(4));
    float sum = 0.0, sumPlusX = 0.0, sumMinusX = 0.0, sumPlusZ = 0.0, sumMinusZ = 0.0;
    bool sameCells = true;
    // A loop over the octaves, which a batch of sky pixels passes once.
    vec4 frequencies = octaveFrequencies(0);
    vec4 amplitudes = octaveWeights(HILL_ROUGHNESS, 0);
    int octaves = wanted ? 4 : 0;
    int k = 0;
    do {
        if (k >= octaves) break;
        float frequency = frequencies[k];
        float amplitude = amplitudes[k];
        vec2 cell = floor(frequency * at);
        vec4 h = latticeCorners(cell);
        sameCells = sameCells && floor(frequency * atPlusX) == cell && floor(frequency * atMinusX) == cell
                 && floor(frequency * atPlusZ) == cell && floor(frequency * atMinusZ) == cell;
        sum += amplitude * valueBetween(frequency * at, h);
        sumPlusX += amplitude * valueBetween(frequency * atPlusX, h);
        sumMinusX += amplitude * valueBetween(frequency * atMinusX, h);
        sumPlusZ += amplitude * valueBetween(frequency * atPlusZ, h);
        sumMinusZ += amplitude * valueBetween(frequency * atMinusZ, h);
        k++;
    } while (k < octaves);
    vec3 height = HILL_AMPLITUDE * abs(vec3(sumPlusX, sum, sumPlusZ));
    vec3 heightMinus = HILL_AMPLITUDE * abs(vec3(sumMinusX, sum, sumMinusZ));
    vec3 floorPlus = p.y + vec3(-FLOOR_HEIGHT, EPSILON - FLOOR_HEIGHT, -FLOOR_HEIGHT);
    vec3 floorMinus = p.y + vec3(-FLOOR_HEIGHT, -EPSILON - FLOOR_HEIGHT, -FLOOR_HEIGHT);
    vec3 yPlus = vec3(p.y, p.y + EPSILON, p.y);
    vec3 yMinus = vec3(p.y, p.y - EPSILON, p.y);
    for (int a = 0; a < 3; a++) {
        gPlus[a] = groundFrom(floorPlus[a], yPlus[a], height[a]);
        gMinus[a] = groundFrom(floorMinus[a], yMinus[a], heightMinus[a]);
    }
    return sameCells;
}

// The march as march takes it, on the ground up to the first stretch where loaves
// can matter, and everything else where it starts.
Pixel startPixel(vec3 eye, vec3 rd)
{
    Pixel px;
    px.phase = MARCHING;
    px.stretch = stretchAlong(eye, rd, NEAR_DIST, FAR_DIST, loavesMeeting(eye, rd, NEAR_DIST, FAR_DIST));
    float end = belowCeiling(eye, rd, FAR_DIST);
    px.march = March(clearingOf(eye, rd, end, px.stretch), NEAR_DIST, 0, vec3(1.0, 1.0, 1.0), false, NEVER);
    groundMarch(eye, rd, px.stretch.from, false, px.march);
    px.p = eye;
    px.surfaceDue = false;
    px.normal = NormalRun(0, vec3(0.0), vec3(0.0), vec3(FAR_DIST), vec3(FAR_DIST), bvec3(false), bvec3(false), 0u, 0,
                          vec3(0.0, 1.0, 0.0));
    px.shadow = ShadowRun(Stretch(0u, NEVER, -NEVER, 1.0, NEVER, 1.0), 1.0, 1.0, 0.0);
    px.shape = ShapeWait(false, eye, Partial(vec4(0.0), vec4(0.0), -1, 0u), 0u, false, vec4(0.0));
    bool lowOn = cloudDrawn(lowCloudDistance(eye, rd));
    bool highOn = iTime > HIGH_CLOUDS_FROM && cloudDrawn(highCloudDistance(rd));
    px.clouds = Clouds(lowOn ? 0 : highOn ? 2 : 3, highOn, lowCloudAt(eye, rd), highCloudAt(eye, rd), 0.0, 0.0);
    if (px.march.ended || px.march.i >= MARCH_STEPS) {
        endMarch(eye, rd, px);
    }
    return px;
}

// Whether the march or the shadow march is on its loaves' stretch.
bool onLoafStretch(Pixel px)
{
    return (px.phase == MARCHING && px.march.t <= px.stretch.to)
        || (px.phase == SHADOW && onStretch(px.shadow.t, px.shadow.stretch));
}

// The stretch steps: the march's or the shadow's steps on its loaves' stretch, until
// one needs a near loaf shaped. The ground's sample does not wait for the tests, as
// in groundMarch.
void stretchSteps(vec3 eye, vec3 rd, vec3 sun, inout Pixel px)
{
    bool more;
    do {
        bool marchTurn = px.phase == MARCHING && px.march.t <= px.stretch.to && !px.shape.due;
        bool shadowTurn = px.phase == SHADOW && onStretch(px.shadow.t, px.shadow.stretch) && !px.shape.due;
        if (!marchTurn && !shadowTurn) {
            break;
        }
        vec3 q = marchTurn ? eye + px.march.t * rd : px.p + px.shadow.t * sun;
        bool clear = marchTurn && nothingAhead(q.y, px.march.t, px.march.i, px.march.clearing);
        bool calm = shadowTurn && settled(px.p, sun, px.shadow.t, px.shadow.result, SHADOW_K, px.shadow.stretch);
        vec4 groundSample = groundIf(q, marchTurn || shadowTurn);
        if (clear) {
            px.march.t = px.march.clearing.end;
            px.march.ended = true;
            endMarch(eye, rd, px);
            break;
        }
        if (calm) {
            shadowDone(px);
            break;
        }
        Partial part = sceneFar(q, marchTurn ? px.stretch.loaves : px.shadow.stretch.loaves, groundSample);
        if (part.nearLoaves != 0u) {
            px.shape.due = true;
            px.shape.at = q;
            px.shape.part = part;
            px.shape.left = part.nearLoaves;
            px.shape.stopped = false;
            break;
        }
        takeStep(nearer(part.ground, part.loaves), part.ground.w, eye, rd, px);
        more = onLoafStretch(px);
    } while (more);
}

// A waiting sample's near loaf j, shaped: s.
void shapedForSample(int j, vec4 s, inout ShapeWait wait)
{
    wait.left ^= 1u << uint(j);
    if (s.w < EPSILON) {
        wait.whole = nearer(wait.part.ground, s);
        wait.stopped = true;
        wait.left = 0u;
    } else {
        joinNear(wait.part, j, s);
    }
}

// Loaf j at the normal's sample `next`, shaped: distance s.
void shapedForNormal(int j, float s, vec3 sun, inout Pixel px)
{
    int k = px.normal.next;
    if (k == 0) unite(px.normal.uPlus.x, px.normal.stopPlus.x, s);
    if (k == 1) unite(px.normal.uMinus.x, px.normal.stopMinus.x, s);
    if (k == 2) unite(px.normal.uPlus.y, px.normal.stopPlus.y, s);
    if (k == 3) unite(px.normal.uMinus.y, px.normal.stopMinus.y, s);
    if (k == 4) unite(px.normal.uPlus.z, px.normal.stopPlus.z, s);
    if (k == 5) unite(px.normal.uMinus.z, px.normal.stopMinus.z, s);
    px.normal.next++;
    if (px.normal.next == 6) {
        px.normal.next = 0;
        px.normal.jobs ^= 1u << uint(j);
        if (px.normal.jobs == 0u && px.normal.k == 5) {
            endNormal(sun, px);
        }
    }
}

// The shape jobs, one loaf sample a turn: the near loaves of a waiting sample, or
// the normal's (loaf, sample) pairs, each in array order.
void shapeJobs(vec3 sun, inout Pixel px)
{
    bool more;
    do {
        bool shapeJob = px.shape.due && px.shape.left != 0u;
        bool normalJob = !px.shape.due && px.normal.jobs != 0u;
        if (!shapeJob && !normalJob) {
            break;
        }
        int j = lowestLoaf(shapeJob ? px.shape.left : px.normal.jobs);
        vec4 s = loafSample(shapeJob ? px.shape.at : normalSample(px.p, px.normal.next), j);
        if (shapeJob) {
            shapedForSample(j, s, px.shape);
        } else {
            shapedForNormal(j, s.w, sun, px);
        }
        more = (px.shape.due && px.shape.left != 0u) || (!px.shape.due && px.normal.jobs != 0u);
    } while (more);
}

// The steps on the loaves' stretches, and the loaf shapes they and the normal wait for.
void loafStretches(vec3 eye, vec3 rd, vec3 sun, inout Pixel px)
{
    bool more;
    do {
        stretchSteps(eye, rd, sun, px);
        shapeJobs(sun, px);
        if (px.shape.due) {
            px.shape.due = false;
            ShapeWait wait = px.shape;
            takeStep(wait.stopped ? wait.whole : nearer(wait.part.ground, wait.part.loaves), wait.part.ground.w, eye,
                     rd, px);
        }
        more = onLoafStretch(px);
    } while (more);
}

// The march past its stretch, on the ground alone.
void marchPastStretch(vec3 eye, vec3 rd, inout Pixel px)
{
    groundMarch(eye, rd, px.phase == MARCHING && px.march.t > px.stretch.to ? NEVER : -NEVER, true, px.march);
    if (px.phase == MARCHING && (px.march.ended || px.march.i >= MARCH_STEPS)) {
        endMarch(eye, rd, px);
    }
}

// Once the march has met a surface: the shadow's stretch, and the loaves that can
// win one of the normal's samples. Those samples lie within 1e-4 of the ground's
// distance where the march stopped, so that plus 0.001 stands for their largest; a
// loaf more than that ground apart loses every sample to it.
void surfaceMet(vec3 sun, inout Pixel px)
{
    px.surfaceDue = false;
    px.normal.jobs = loavesNearNormal(px.p, px.stretch.loaves, px.march.sampled + 0.001);
    // With it, the shadow march's first ground sample (at t = 1), which needs neither
    // the normal nor any other sample: taken for every pixel that met a surface, and
    // used where the march starts on the ground.
    float firstShadow = groundIf(px.p + sun, px.phase == NORMAL).w;
    if (normalGround(px.p, px.phase == NORMAL, px.normal.gPlus, px.normal.gMinus)) {
        px.normal.k = 5;
        if (px.normal.jobs == 0u) {
            endNormal(sun, px);
        }
    }
    // The shadow's stretch where its march is to come, or may; elsewhere (sky,
    // surfaces turned from the sun, the sun set) none, whose exact test a batch with
    // no such pixel passes once.
    bool shadowDue = px.phase == SHADOW || (px.phase == NORMAL && (px.normal.k < 5 || px.normal.jobs != 0u));
    px.shadow.stretch = stretchAlong(px.p, sun, 1.0, FAR_DIST, shadowDue ? loavesMeeting(px.p, sun, 1.0, FAR_DIST) : 0u);
    if (px.phase == SHADOW && offStretch(px.shadow.t, px.shadow.stretch)) {
        if (settled(px.p, sun, px.shadow.t, px.shadow.result, SHADOW_K, px.shadow.stretch)) {
            shadowDone(px);
        } else {
            shadowTakes(firstShadow, px);
        }
    }
}

// Whether a noise turn is due: the normal's samples one by one (where normalGround
// could not take them together), the shadow march off its stretch, the clouds.
bool noiseDue(Pixel px)
{
    return (px.phase == NORMAL && px.normal.k < 5)
        || (px.phase == SHADOW && offStretch(px.shadow.t, px.shadow.stretch))
        || px.phase == SKY;
}

// The four octaves a noise turn takes at q, the shadow march's next sample, for
// whichever job the pixel is at.
float turnNoise(vec3 q, Pixel px)
{
    int job = px.phase;
    int cloud = px.clouds.next;
    vec2 v = hillNoiseAt(q.xz, HILL_SHIFT);
    if (job == NORMAL) {
        v = hillNoiseAt(px.p.xz, normalShift(px.normal.k));
    }
    if (job == SKY) {
        v = cloud == 2 ? px.clouds.highAt : px.clouds.lowAt;
    }
    vec4 frequency = job == SKY && cloud == 1 ? octaveFrequencies(4) : octaveFrequencies(0);
    vec4 weight = job != SKY    ? octaveWeights(HILL_ROUGHNESS, 0)
                : cloud == 0    ? octaveWeights(LOW_CLOUD_ROUGHNESS, 0)
                : cloud == 1    ? octaveWeights(LOW_CLOUD_ROUGHNESS, 4)
                                : octaveWeights(HIGH_CLOUD_ROUGHNESS, 0);
    return fourOctaves(v, job == SKY && cloud == 1 ? px.clouds.low : 0.0, frequency, weight);
}

// The normal's ground samples from noise k, whose hills' height is `height`, as
// sceneNormal writes them with their offsets folded as in normalShift: x and z move
// the hills, y the height.
void normalNoiseTaken(float height, vec3 sun, inout Pixel px)
{
    int k = px.normal.k;
    float y = px.p.y;
    vec2 floorW = y + (k == 2 ? vec2(EPSILON - FLOOR_HEIGHT, -EPSILON - FLOOR_HEIGHT) : vec2(-FLOOR_HEIGHT));
    vec2 at = k == 2 ? vec2(y + EPSILON, y - EPSILON) : vec2(y);
    vec2 g = vec2(groundFrom(floorW.x, at.x, height), groundFrom(floorW.y, at.y, height));
    if (k == 0) px.normal.gPlus.x = g.x;
    if (k == 1) px.normal.gMinus.x = g.x;
    if (k == 2) px.normal.gPlus.y = g.x;
    if (k == 2) px.normal.gMinus.y = g.y;
    if (k == 3) px.normal.gPlus.z = g.x;
    if (k == 4) px.normal.gMinus.z = g.x;
    px.normal.k++;
    if (px.normal.k == 5 && px.normal.jobs == 0u) {
        endNormal(sun, px);
    }
}

void cloudNoiseTaken(float sum, inout Pixel px)
{
    if (px.clouds.next == 2) {
        px.clouds.high = sum;
    } else {
        px.clouds.low = sum;
    }
    px.clouds.next = px.clouds.next == 0 ? 1 : px.clouds.next == 1 && px.clouds.highOn ? 2 : 3;
    if (px.clouds.next == 3) {
        px.phase = DONE;
    }
}

// The noise turns, one noise a turn for whichever job it serves. Its inputs are
// chosen before the shadow's test, so that the noise need not wait for it; a shadow
// march that is settled takes no step.
void noiseTurns(vec3 sun, inout Pixel px)
{
    bool more;
    do {
        if (!noiseDue(px)) {
            break;
        }
        int job = px.phase;
        bool calm = job == SHADOW && settled(px.p, sun, px.shadow.t, px.shadow.result, SHADOW_K, px.shadow.stretch);
        vec3 q = px.p + px.shadow.t * sun;
        float sum = turnNoise(q, px);
        float height = HILL_AMPLITUDE * abs(sum);
        if (calm) {
            shadowDone(px);
        } else if (job == SHADOW) {
            shadowTakes(groundFrom(q.y - FLOOR_HEIGHT, q.y, height), px);
        }
        if (job == NORMAL) {
            normalNoiseTaken(height, sun, px);
        }
        if (job == SKY) {
            cloudNoiseTaken(sum, px);
        }
        more = noiseDue(px);
    } while (more);
}

vec3 pixelColour(vec3 eye, vec3 rd, vec3 sun)
{
    Pixel px = startPixel(eye, rd);
    do {
        loafStretches(eye, rd, sun, px);
        marchPastStretch(eye, rd, px);
        if (px.surfaceDue) {
            surfaceMet(sun, px);
        }
        noiseTurns(sun, px);
    } while (px.phase != DONE);

    if (px.march.t >= px.march.clearing.end) {
        // The sky goes out ungraded and unclamped; the colour buffer clamps it.
        return skyFrom(eye, rd, sun, px.clouds.high, px.clouds.low);
    }
    return grade(distanceFog(lit(sun, px.normal.n, px.shadow.value, px.march.colour), px.march.t));
}

void main()
{
    vec3 dir = viewRay(FOV_DEGREES, iResolution, gl_FragCoord.xy);
    vec3 eye = iCamera;
    mat4 viewToWorld = lookAtMatrix(eye, iTarget, vec3(0.0, 1.0, 0.0));
    vec3 rd = (viewToWorld * vec4(dir, 0.0)).xyz;
    FragColor = vec4(pixelColour(eye, rd, sunDirection()), 1.0);

    // Weights are left unclamped: from END_TIME + FADE_OUT on every component goes to 0 or below.
    if (iTime > END_TIME) {
        FragColor = mix(FragColor, vec4(0.0, 0.0, 0.0, 0.0), (iTime - END_TIME) / FADE_OUT);
    } else if (iTime < FADE_IN) {
        FragColor = mix(FragColor, vec4(0.0, 0.0, 0.0, 0.0), (FADE_IN - iTime) / FADE_IN);
    }
}
