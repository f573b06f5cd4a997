// The effect queue's slot moves: starting, queueing, popping, resetting and
// clearing, each checked over all eight slots and every word.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/effects/effect_queue.h"

namespace {

// Slot i holds code 10 + i, p_k = 100 * i + k and work words 1000 * i + 1, + 2.
void FillQueue() {
  for (int i = 0; i < kEffectSlots; ++i) {
    EffectSlot& s = g_EffectQueue[i];
    s.nCode = 10 + i;
    for (int k = 0; k < 8; ++k) s.p[k] = 100 * i + k + 1;
    s.work[0] = 1000 * i + 1;
    s.work[1] = 1000 * i + 2;
  }
}

// Flattens a slot into 11 words: the code, p[0] to p[7], then the two work words at indices 9 and
// 10.
std::vector<int32_t> Words(int slot) {
  const EffectSlot& s = g_EffectQueue[slot];
  std::vector<int32_t> w{s.nCode};
  w.insert(w.end(), s.p, s.p + 8);
  w.insert(w.end(), s.work, s.work + 2);
  return w;
}

std::vector<int32_t> Slot(int32_t code, std::vector<int32_t> p, int32_t work0, int32_t work1) {
  std::vector<int32_t> w{code};
  // Parameters that are not given are zero in the expected slot.
  p.resize(8, 0);
  w.insert(w.end(), p.begin(), p.end());
  w.push_back(work0);
  w.push_back(work1);
  return w;
}

// What FillQueue put into slot i.
std::vector<int32_t> Filled(int i) {
  std::vector<int32_t> p;
  for (int k = 0; k < 8; ++k) p.push_back(100 * i + k + 1);
  return Slot(10 + i, p, 1000 * i + 1, 1000 * i + 2);
}

class EffectQueueTest : public ::testing::Test {
 protected:
  // The queue is a global, so each test clears it to keep its contents from reaching the next
  // test.
  void TearDown() override { std::memset(g_EffectQueue, 0, sizeof g_EffectQueue); }
};

TEST_F(EffectQueueTest, SetEffectStartsInSlotZeroAndCancelsQueuedMotions) {
  FillQueue();
  // Slot 0 takes the code and all eight parameters, and its work words become zero; in slots 1 to
  // 7 only the code is cleared.
  SetEffect(6, 1, 2, 3, 4, 1000, 5000, 7, 8);
  EXPECT_EQ(Words(0), Slot(6, {1, 2, 3, 4, 1000, 5000, 7, 8}, 0, 0));
  for (int i = 1; i < kEffectSlots; ++i) {
    std::vector<int32_t> expected = Filled(i);
    expected[0] = 0;  // only the code goes: a motion in slot 3 is cleared
    EXPECT_EQ(Words(i), expected) << i;
  }
}

TEST_F(EffectQueueTest, QueueEffectPlacesByCode) {
  struct Case {
    const char* what;
    int32_t code;
    std::vector<int> busy;  // slots 1 to 7 holding a motion
    int slot;               // where it lands, -1 dropped
  } cases[] = {
      {"an effect goes to slot 0", 5, {1, 2}, 0},
      {"the last code of slot 0", 67, {}, 0},
      {"a motion to the first free slot", 68, {1, 2, 4}, 3},
      {"into an empty queue", 70, {}, 1},
      {"the last free slot", 69, {1, 2, 3, 4, 5, 6}, 7},
      {"dropped when all are busy", 69, {1, 2, 3, 4, 5, 6, 7}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillQueue();
    // Only the slots listed in busy hold a code, so a free slot is one whose code is 0 while its
    // other words stay filled.
    for (int i = 1; i < kEffectSlots; ++i) g_EffectQueue[i].nCode = 0;
    for (int i : c.busy) g_EffectQueue[i].nCode = 68;
    std::vector<std::vector<int32_t>> before;
    for (int i = 0; i < kEffectSlots; ++i) before.push_back(Words(i));
    QueueEffect(c.code, 1, 2, 3, 4, 5);
    for (int i = 0; i < kEffectSlots; ++i) {
      if (i == c.slot) {
        // The landing slot gets the code, the five parameters, zeros after them and zeroed work
        // words. In these cases codes 5 and 67 overwrite slot 0 whatever is busy, and 68 to 70
        // take the lowest free slot from 1 on.
        EXPECT_EQ(Words(i), Slot(c.code, {1, 2, 3, 4, 5}, 0, 0)) << i;
      } else {
        EXPECT_EQ(Words(i), before[i]) << i;
      }
    }
  }
}

TEST_F(EffectQueueTest, PopMovesCodesAndParametersButNotWorkWords) {
  FillQueue();
  PopEffect();
  for (int i = 0; i < kEffectSlots - 1; ++i) {
    std::vector<int32_t> expected = Filled(i + 1);
    // For example, slot 0 ends with code 11 and p 101 to 108 from slot 1, but it keeps its work
    // words 1 and 2.
    expected[9] = 1000 * i + 1;  // the work words stay in their slot
    expected[10] = 1000 * i + 2;
    EXPECT_EQ(Words(i), expected) << i;
  }
  // The last slot is emptied except for its work words.
  EXPECT_EQ(Words(7), Slot(0, {}, 7001, 7002));
}

TEST_F(EffectQueueTest, PopWithTwoQueuedMotions) {
  std::memset(g_EffectQueue, 0, sizeof g_EffectQueue);
  // The two motions land in slots 1 and 2, and the pop moves them down to 0 and 1; slot 0 keeps
  // the work word 77 written here.
  SetEffect(40, 9);
  g_EffectQueue[0].work[0] = 77;
  QueueEffect(68, 1);
  QueueEffect(69, 2);
  PopEffect();
  EXPECT_EQ(Words(0), Slot(68, {1}, 77, 0)) << "the finished effect's work words stay";
  EXPECT_EQ(Words(1), Slot(69, {2}, 0, 0));
  EXPECT_EQ(Words(2), Slot(0, {}, 0, 0));
}

TEST_F(EffectQueueTest, ResetKeepsWorkWordsAndClearTakesEverything) {
  FillQueue();
  ResetEffectQueue();
  // Reset zeroes codes and parameters but keeps the work words; Clear zeroes every word.
  for (int i = 0; i < kEffectSlots; ++i) EXPECT_EQ(Words(i), Slot(0, {}, 1000 * i + 1, 1000 * i + 2)) << i;
  FillQueue();
  ClearEffectQueue();
  for (int i = 0; i < kEffectSlots; ++i) EXPECT_EQ(Words(i), Slot(0, {}, 0, 0)) << i;
}

}  // namespace
