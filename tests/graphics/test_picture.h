// Pictures for the blit tests: random 32-bit pixels in storage of their exact
// size (so the address sanitizer sees any read past them), optionally framed by
// sentinel bytes before and after (so a compare sees any stray write).
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/picture/buffer.h"

class TestPicture {
 public:
  TestPicture(int width, int height, uint32_t seed, size_t margin = 0)
      : m_nWidth(width), m_nHeight(height), m_nMargin(margin), m_Store(margin * 2 + size_t(width) * height * 4) {
    std::mt19937 rng(seed);
    for (uint8_t& b : m_Store) b = RandomByte(rng);
    SetupBufferHeader(&m_Buffer, width, height, 32, m_Store.data() + margin);
    m_Buffer.m_pMmxFlag = &m_nMmx;
  }
  TestPicture(const TestPicture&) = delete;
  TestPicture& operator=(const TestPicture&) = delete;

  // Bytes near the ends of the range are where the two paths part, so they
  // come often.
  static uint8_t RandomByte(std::mt19937& rng) {
    static constexpr uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    const uint32_t r = rng();
    return (r & 3) == 0 ? kEdges[(r >> 2) % sizeof(kEdges)] : static_cast<uint8_t>(r >> 8);
  }

  CBuffer* Buf() { return &m_Buffer; }
  uint8_t* Px(int x, int y) { return m_Store.data() + m_nMargin + (size_t(y) * m_nWidth + x) * 4; }
  const std::vector<uint8_t>& Store() const { return m_Store; }
  std::vector<uint8_t>& Store() { return m_Store; }
  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  void SetMmx(int value) { m_nMmx = value; }
  void SetMmxFlag(int* p) { m_Buffer.m_pMmxFlag = p; }

 private:
  int m_nWidth;
  int m_nHeight;
  size_t m_nMargin;
  std::vector<uint8_t> m_Store;
  CBuffer m_Buffer;
  int m_nMmx = 0;
};
