#include <gtest/gtest.h>

#include <vector>

#include "platform/system/random.h"

namespace {

// The sequence the games were made with, from the seeds they use.
TEST(Random, FollowsTheGamesSequence) {
  struct Case {
    uint32_t seed;
    std::vector<int> draws;
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169, 15724}},
      {0, {38, 7719, 21238, 2437, 8855, 11797}},
      // The 32-bit seed wraps; the draws stay within 15 bits.
      {0xFFFFFFFFu, {35, 29739, 3374, 11141, 31308, 7870}},
  };
  for (const Case& c : cases) {
    plat::SeedRandom(c.seed);
    std::vector<int> got;
    for (size_t i = 0; i < c.draws.size(); ++i) got.push_back(plat::NextRandom());
    EXPECT_EQ(got, c.draws) << c.seed;
  }
}

}  // namespace
