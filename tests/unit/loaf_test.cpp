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

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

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

TEST(FallStep, LoafFromTopRespawnsOnThe710thStepAt60Fps) {
    std::vector<Loaf> loaves{Loaf{{0.0f, 15.0f, 0.0f}, 0.0f, 1.0f}};
    int step = 0;
    float lowest = 15.0f;
    while (step < 2000) {
        ++step;
        fall(loaves, 1.0f / 60.0f);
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
    fall(loaves, 40.0f);
    for (const Loaf& loaf : loaves) {
        EXPECT_EQ(loaf.position.y, 15.0f);
        EXPECT_EQ(loaf.velocity, 0.0f);
    }
}

TEST(Placement, StaysInItsRangesOverManySeeds) {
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

TEST(Placement, DrawsLoafByLoafInTheOrderXYZSize) {
    RandomGenerator placing(2024);
    RandomGenerator reference(2024);
    const std::vector<Loaf> loaves = place_loaves(placing);
    for (const Loaf& loaf : loaves) {
        EXPECT_EQ(loaf.position.x, draw_uniform(reference, -10.0f, 10.0f));
        EXPECT_EQ(loaf.position.y, draw_uniform(reference, 2.0f, 15.0f));
        EXPECT_EQ(loaf.position.z, draw_uniform(reference, -10.0f, 10.0f));
        EXPECT_EQ(loaf.size_divisor, draw_uniform(reference, 1.0f, 5.0f));
    }
    EXPECT_EQ(placing(), reference());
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
    EXPECT_GE(value, c.low);
    EXPECT_LT(value, c.high);
}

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
    for (int i = 0; i < 20; ++i) {
        const float f = static_cast<float>(i);
        loaves.push_back(Loaf{{f, f + 0.25f, -f}, -9.0f, f + 1.0f});
    }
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
