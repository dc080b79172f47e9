// Placing, dropping and packing the loaves, and the uniform draw behind their placement.
#include "loaf.h"

#include "fatal.h"
#include "random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace tovira {
namespace {

// Pins down the loaves from seed to packed floats: the seeded generator, the mapping of its bits
// to a range, the placement, the fall with its respawn, and the layout that packing produces. Most
// expectations are exact floats, because a seed has to give the same loaves on each platform.
// Table rows cover single steps and single draws, while loops cover whole lists and many seeds.
// Each test builds its own generator or list, so no state passes between them.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// NaN compares unequal to itself, so a plain equality check would fail the row whose height is
// expected to stay NaN.
bool same_float(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

struct FallCase {
    const char* name;
    float y;
    float velocity;
    float dt;
    float expected_y;
    float expected_velocity;
};

class FallStep : public ::testing::TestWithParam<FallCase> {};

// The rows fit a constant acceleration of -0.25 with the height moved by v * dt - 0.125 * dt * dt.
// For the moving loaf that is 10 - 2 - 0.5 = 7.5, with velocity -1 - 0.5 = -1.5. A result below
// -2.5 puts the loaf back at 15 with no velocity; x, z and the size divisor stay as they were.
TEST_P(FallStep, MovesOrRespawnsOneLoaf) {
    const FallCase& c = GetParam();
    std::vector<Loaf> loaves{Loaf{{1.0f, c.y, -3.0f}, c.velocity, 2.0f}};
    fall(loaves, c.dt);
    EXPECT_PRED2(same_float, loaves[0].position.y, c.expected_y);
    EXPECT_PRED2(same_float, loaves[0].velocity, c.expected_velocity);
    EXPECT_EQ(loaves[0].position.x, 1.0f);
    EXPECT_EQ(loaves[0].position.z, -3.0f);
    EXPECT_EQ(loaves[0].size_divisor, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallStep,
    ::testing::Values(
        FallCase{"no_time_no_motion", 7.0f, -1.5f, 0.0f, 7.0f, -1.5f},
        // (0 - 0.125) + -2.375 lands exactly on the floor line, which is not below it.
        FallCase{"exactly_on_floor_line_stays", -2.375f, 0.0f, 1.0f, -2.5f, -0.25f},
        FallCase{"just_below_floor_line_respawns", -2.375f, -0.000001f, 1.0f, 15.0f, 0.0f},
        FallCase{"near_floor_sinks_a_little", -2.4f, 0.0f, 0.1f, -2.4f - 0.00125f, -0.025f},
        FallCase{"moving_loaf", 10.0f, -1.0f, 2.0f, 7.5f, -1.5f},
        FallCase{"long_step_from_top_respawns", 15.0f, 0.0f, 40.0f, 15.0f, 0.0f},
        FallCase{"long_step_from_low_respawns", 2.0f, -0.5f, 40.0f, 15.0f, 0.0f},
        FallCase{"nan_height_is_never_below", nan, -1.0f, 0.5f, nan, -1.125f}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Falling from 15 to -2.5 takes the square root of 17.5 / 0.125, about 11.83 s, or 709.9 steps of
// a sixtieth. Step 709 therefore ends just above the floor line and step 710 crosses it.
TEST(FallStep, LoafFromTopRespawnsOnThe710thStepAt60Fps) {
    std::vector<Loaf> loaves{Loaf{{0.0f, 15.0f, 0.0f}, 0.0f, 1.0f}};
    int step = 0;
    float lowest = 15.0f;
    // The cap ends the loop even if no respawn comes; the count is then 2000 and the check below
    // fails.
    while (step < 2000) {
        ++step;
        fall(loaves, 1.0f / 60.0f);
        // Exact equality marks the respawn, since even the first step from rest lowers the loaf by
        // more than the float spacing near 15.
        if (loaves[0].position.y == 15.0f) break;
        lowest = loaves[0].position.y;
    }
    EXPECT_EQ(step, 710);
    EXPECT_EQ(loaves[0].velocity, 0.0f);
    EXPECT_GE(lowest, -2.5f);
    EXPECT_LT(lowest, -2.45f);
}

TEST(FallStep, EveryLoafOfTheListSteps) {
    RandomGenerator generator(7);
    std::vector<Loaf> loaves = place_loaves(generator);
    // From rest, 40 s means a drop of 200, far more than the highest placement can absorb, so each
    // loaf must respawn whatever its height.
    fall(loaves, 40.0f);
    for (const Loaf& loaf : loaves) {
        EXPECT_EQ(loaf.position.y, 15.0f);
        EXPECT_EQ(loaf.velocity, 0.0f);
    }
}

TEST(Placement, StaysInItsRangesOverManySeeds) {
    // The upper bounds are exclusive, and rounding could reach them only on rare draws, which is
    // why so many seeds are tried.
    for (std::uint32_t seed = 0; seed < 2000; ++seed) {
        RandomGenerator generator(seed);
        const std::vector<Loaf> loaves = place_loaves(generator);
        ASSERT_EQ(loaves.size(), loaf_count);
        for (const Loaf& loaf : loaves) {
            ASSERT_GE(loaf.position.x, -10.0f);
            ASSERT_LT(loaf.position.x, 10.0f);
            ASSERT_GE(loaf.position.y, 2.0f);
            ASSERT_LT(loaf.position.y, 15.0f);
            ASSERT_GE(loaf.position.z, -10.0f);
            ASSERT_LT(loaf.position.z, 10.0f);
            ASSERT_GE(loaf.size_divisor, 1.0f);
            ASSERT_LT(loaf.size_divisor, 5.0f);
            ASSERT_EQ(loaf.velocity, 0.0f);
        }
    }
}

// Captures are the same bytes on Linux, on Windows and on every host of a farm only
// while a seed places the same loaves: these values come from the standard's own
// definitions of seed_seq and mt19937, worked out apart from this code. Drawn loaf
// by loaf in the order x, y, z, size divisor.
TEST(Placement, SeedOnePlacesTheseLoaves) {
    // Hexadecimal literals state the floats exactly; the decimals beside them are rounded for
    // reading. The entry at index 19 is the last loaf, so one draw too many or too few anywhere
    // before it would show.
    const struct {
        std::size_t index;
        Loaf loaf;
    } known[] = {
        {0, {{0x1.a1f9e8p+1f, 0x1.54eb88p+3f, -0x1.18314cp+1f}, 0.0f, 0x1.af9892p+1f}},  // 3.2654, 10.6538, -2.1890, 3.3718
        {1, {{0x1.3003e0p+1f, 0x1.32f95cp+3f, -0x1.a3ce64p+2f}, 0.0f, 0x1.a0371ap+1f}},  // 2.3751, 9.5929, -6.5595, 3.2517
        {2, {{0x1.a70be0p+0f, 0x1.047f6cp+3f, -0x1.0433f4p+2f}, 0.0f, 0x1.db9bf8p+0f}},  // 1.6525, 8.1406, -4.0657, 1.8578
        {19, {{-0x1.39d620p+3f, 0x1.250784p+3f, 0x1.0ef5b0p+3f}, 0.0f, 0x1.0bcb24p+2f}}, // -9.8074, 9.1572, 8.4675, 4.1843
    };
    // The seed must go through seeded_generator here. Passing it straight to the generator's
    // constructor, as the range test does, is a different way of seeding.
    RandomGenerator generator = seeded_generator(1);
    const std::vector<Loaf> loaves = place_loaves(generator);
    ASSERT_EQ(loaves.size(), loaf_count);
    for (const auto& [index, loaf] : known) {
        SCOPED_TRACE("loaf " + std::to_string(index));
        EXPECT_EQ(loaves[index].position.x, loaf.position.x);
        EXPECT_EQ(loaves[index].position.y, loaf.position.y);
        EXPECT_EQ(loaves[index].position.z, loaf.position.z);
        EXPECT_EQ(loaves[index].velocity, 0.0f);
        EXPECT_EQ(loaves[index].size_divisor, loaf.size_divisor);
    }
}

// Both halves of a 64-bit seed count.
TEST(SeededGenerator, FirstDrawsOfKnownSeeds) {
    // The first two seeds share their low 32 bits and the last two their high 32 bits, so dropping
    // either half would make two rows draw alike. Seed 1 also ties in with the placement above:
    // 2848731434 / 2^32 is about 0.66327, and -10 + 20 * 0.66327 gives the first loaf's x of
    // 3.2654.
    const struct {
        std::uint64_t seed;
        std::uint32_t first, second;
    } known[] = {
        {1, 2848731434u, 2859044665u},
        {0x1'0000'0001, 1391127336u, 2309463572u},
        {0x1'0000'0000, 3865879703u, 1238249261u},
    };
    for (const auto& k : known) {
        SCOPED_TRACE("seed " + std::to_string(k.seed));
        RandomGenerator generator = seeded_generator(k.seed);
        EXPECT_EQ(generator(), k.first);
        EXPECT_EQ(generator(), k.second);
    }
}

TEST(Placement, DifferentSeedsPlaceDifferently) {
    RandomGenerator first(1);
    RandomGenerator second(2);
    EXPECT_NE(place_loaves(first)[0].position.x, place_loaves(second)[0].position.x);
}

struct DrawCase {
    const char* name;
    std::uint32_t bits;
    float low;
    float high;
    float expected;
};

class UniformFromBits : public ::testing::TestWithParam<DrawCase> {};

TEST_P(UniformFromBits, StaysInTheHalfOpenInterval) {
    const DrawCase& c = GetParam();
    const float value = uniform_from_bits(c.bits, c.low, c.high);
    EXPECT_EQ(value, c.expected);
    // The bounds are checked apart from the expected value, so a row that itself broke the
    // interval would fail too.
    EXPECT_GE(value, c.low);
    EXPECT_LT(value, c.high);
}

// In the row named half, 0x80000000 is half of 2^32, giving 2 + 0.5 * 2 = 3. In unit_corner, 1 +
// (1 - 2^-24) lies midway between 2 and the float below it and would round to 2, which the open
// upper end excludes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniformFromBits,
    ::testing::Values(DrawCase{"zero_bits_give_low", 0u, -10.0f, 10.0f, -10.0f},
                      DrawCase{"half", 0x80000000u, 2.0f, 4.0f, 3.0f},
                      // 1 + (1 - 2^-24) * 4 rounds to 5: the largest float below 5 comes instead.
                      DrawCase{"size_divisor_corner", 0xFFFFFFFFu, 1.0f, 5.0f, std::nextafter(5.0f, 0.0f)},
                      DrawCase{"unit_corner", 0xFFFFFFFFu, 1.0f, 2.0f, std::nextafter(2.0f, 0.0f)},
                      DrawCase{"height_top", 0xFFFFFFFFu, 2.0f, 15.0f, std::nextafter(15.0f, 0.0f)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Packing, FourFloatsPerLoafWithoutVelocity) {
    std::vector<Loaf> loaves;
    // Loaf i fills floats 4i to 4i + 3: loaf 3 starts at 12 with 3, 3.25, -3 and 4. The velocity
    // of -9 differs from what each slot should hold at its place, so packing it by mistake shows.
    for (int i = 0; i < 20; ++i) {
        const float f = static_cast<float>(i);
        loaves.push_back(Loaf{{f, f + 0.25f, -f}, -9.0f, f + 1.0f});
    }
    // For i = 0 the pattern gives an x and a z that both compare equal to zero, so a swap would go
    // unseen; distinct values replace it.
    loaves[0] = Loaf{{1.0f, 2.0f, 3.0f}, -7.0f, 4.0f};
    const PackedLoaves packed = pack_loaves(loaves);
    EXPECT_EQ(packed[0], 1.0f);
    EXPECT_EQ(packed[1], 2.0f);
    EXPECT_EQ(packed[2], 3.0f);
    EXPECT_EQ(packed[3], 4.0f);
    for (std::size_t i = 1; i < 20; ++i) {
        const float f = static_cast<float>(i);
        EXPECT_EQ(packed[4 * i + 0], f);
        EXPECT_EQ(packed[4 * i + 1], f + 0.25f);
        EXPECT_EQ(packed[4 * i + 2], -f);
        EXPECT_EQ(packed[4 * i + 3], f + 1.0f);
    }
}

TEST(PackingDeathTest, AnyCountButTwentyIsFatal) {
    std::vector<Loaf> nineteen(19);
    EXPECT_EXIT(pack_loaves(nineteen), ::testing::ExitedWithCode(fatal_exit_status), "cannot pack 19 loaves");
}

} // namespace
} // namespace tovira
