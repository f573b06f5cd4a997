#include "graphics/image/huffman.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/huff_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Unpacks into a buffer of exactly `cap` bytes (ASan sees any write past it).
int64_t Decode(const Bytes& packed, size_t cap, Bytes* out) {
  out->assign(cap, 0xCC);
  return HuffDecode(packed.data(), packed.size(), out->data(), out->size());
}

Bytes Picture(size_t w, size_t h) {
  Bytes px;
  px.reserve(w * h * 4);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      bool flat = (x / 16 + y / 16) % 3 == 0;
      px.push_back(flat ? 0x20 : uint8_t(x));
      px.push_back(flat ? 0x40 : uint8_t(y * 2));
      px.push_back(flat ? 0x60 : uint8_t((x + y) / 3));
      px.push_back(0xFF);
    }
  return px;
}

// Byte v occurs fib(v) times: the codes grow one bit longer per value, far
// past the look-up table's width.
Bytes DeepCodes(int values) {
  Bytes data;
  uint64_t a = 1, b = 1;
  for (int v = 0; v < values; ++v) {
    data.insert(data.end(), size_t(a), uint8_t(v));
    uint64_t c = a + b;
    a = b;
    b = c;
  }
  return data;
}

TEST(HuffDecode, RoundTripsWhatTheEncoderPacks) {
  std::mt19937 rng(7);
  Bytes random(5000);
  for (auto& b : random) b = uint8_t(rng());
  Bytes all;
  for (int i = 0; i < 256 * 3; ++i) all.push_back(uint8_t(i));
  std::string text = "::START\r\n[\x88\xA4]\x82\xA0\x82\xA2\r\n^ret\r\n::END\r\n";
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"one byte", Bytes{0x5A}},
      {"two values", Bytes{0, 255, 255, 0, 0, 0, 255}},
      {"every value", all},
      {"random", random},
      {"text", Bytes(text.begin(), text.end())},
      {"picture", Picture(97, 31)},
      {"deep codes", DeepCodes(26)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = huff::Encode(c.data);
    Bytes out;
    ASSERT_EQ(Decode(packed, c.data.size(), &out), int64_t(c.data.size()));
    EXPECT_EQ(out, c.data);
    // Room to spare is fine and stays untouched.
    ASSERT_EQ(Decode(packed, c.data.size() + 3, &out), int64_t(c.data.size()));
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), Bytes(3, 0xCC));
    // Trailing bytes after the codes are ignored.
    Bytes padded = packed;
    padded.insert(padded.end(), {0xFF, 0x00, 0xAB});
    ASSERT_EQ(Decode(padded, c.data.size(), &out), int64_t(c.data.size()));
    EXPECT_EQ(out, c.data);
  }
}

TEST(HuffDecode, HandMadeStreams) {
  // Size 0: nothing written, even with no tree at all.
  Bytes out;
  EXPECT_EQ(Decode({0, 0, 0, 0}, 4, &out), 0);
  EXPECT_EQ(out, Bytes(4, 0xCC));

  // A lone leaf 0x41 and size 5: five bytes, no code bits needed.
  huff::BitWriter leaf;
  leaf.Bit(0);
  leaf.Byte(0x41);
  EXPECT_EQ(Decode(leaf.Packed(5), 5, &out), 5);
  EXPECT_EQ(out, Bytes(5, 0x41));

  // Root with leaves 0x00 then 0xFF; codes 0 1 1 0. The second leaf's value
  // starts in the middle of a byte.
  huff::BitWriter two;
  two.Bits(0b1, 1);
  two.Bit(0);
  two.Byte(0x00);
  two.Bit(0);
  two.Byte(0xFF);
  two.Bits(0b0110, 4);
  EXPECT_EQ(Decode(two.Packed(4), 4, &out), 4);
  EXPECT_EQ(out, (Bytes{0x00, 0xFF, 0xFF, 0x00}));
}

TEST(HuffDecode, ChainOf255InnerNodesAndThe256thBecomesLeafZero) {
  // 256 one-bits: inner nodes 256..510, then the 256th asks for a node that
  // cannot exist and stands as leaf 0 (the first child of node 510). The second
  // children, innermost first, are leaves 1, 2, ... 255.
  huff::BitWriter w;
  for (int i = 0; i < 256; ++i) w.Bit(1);
  for (int v = 1; v <= 255; ++v) {
    w.Bit(0);
    w.Byte(uint8_t(v));
  }
  // Codes: 255 zeros reach the stand-in leaf 0; 254 zeros and a one reach 1;
  // a single one reaches node 256's second child, 255.
  for (int i = 0; i < 255; ++i) w.Bit(0);
  for (int i = 0; i < 254; ++i) w.Bit(0);
  w.Bit(1);
  w.Bit(1);
  Bytes out;
  ASSERT_EQ(Decode(w.Packed(3), 3, &out), 3);
  EXPECT_EQ(out, (Bytes{0, 1, 255}));
}

TEST(HuffDecode, DamagedStreamsAreRefused) {
  Bytes data = DeepCodes(14);
  Bytes tail(data.begin(), data.begin() + 40);
  data.insert(data.end(), tail.begin(), tail.end());
  Bytes packed = huff::Encode(data);
  Bytes out;
  // Every cut stream lacks bits that the tree or the codes need.
  for (size_t len = 0; len < packed.size(); ++len) {
    SCOPED_TRACE(len);
    Bytes cut(packed.begin(), packed.begin() + long(len));
    EXPECT_EQ(Decode(cut, data.size(), &out), kHuffDamaged);
  }
  // A stated size larger than the output: refused before anything is written.
  EXPECT_EQ(Decode(packed, data.size() - 1, &out), kHuffDamaged);
  EXPECT_EQ(out, Bytes(data.size() - 1, 0xCC));
  Bytes huge = packed;
  huge[3] = 0xFF;
  EXPECT_EQ(Decode(huge, data.size(), &out), kHuffDamaged);
  EXPECT_EQ(HuffDecode(packed.data(), packed.size(), nullptr, 0), kHuffDamaged);
  EXPECT_EQ(HuffUnpackedSize(packed.data(), 3), kHuffDamaged);
  EXPECT_EQ(HuffUnpackedSize(huge.data(), huge.size()), int64_t(0xFF000000u | data.size()));
}

// The unpacking as plainly written, one bit at a time, bounded by the input:
// what the table-driven decoder must agree with on any stream.
int64_t ReferenceDecode(const Bytes& in, size_t cap, Bytes* out) {
  if (in.size() < 4) return kHuffDamaged;
  uint32_t size = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
  if (size == 0) return 0;
  if (size > cap) return kHuffDamaged;
  size_t bit = 32;
  bool ok = true;
  auto next = [&]() -> int {
    if (bit >= in.size() * 8) return ok = false, 0;
    int b = (in[bit / 8] >> (7 - bit % 8)) & 1;
    ++bit;
    return b;
  };
  int kids[2][255] = {};
  int nextNode = 256;
  auto tree = [&](auto& self) -> int {
    if (!next()) {
      int v = 0;
      for (int i = 0; i < 8; ++i) v = (v << 1) | next();
      return v;
    }
    if (nextNode > 510) return 0;
    int node = nextNode++;
    int first = self(self);
    kids[0][node - 256] = first;
    kids[1][node - 256] = self(self);
    return node;
  };
  int root = tree(tree);
  if (!ok) return kHuffDamaged;
  out->assign(size, 0);
  for (uint32_t i = 0; i < size; ++i) {
    int node = root;
    while (node >= 256) node = kids[next()][node - 256];
    if (!ok) return kHuffDamaged;
    (*out)[i] = uint8_t(node);
  }
  return size;
}

TEST(HuffDecode, AgreesWithThePlainDecoderOnRandomStreams) {
  std::mt19937 rng(11);
  Bytes out, want;
  int decoded = 0;
  for (int i = 0; i < 4000; ++i) {
    // Mostly one-bits first: deep trees with long codes, not only junk.
    Bytes junk(4 + rng() % 300);
    for (auto& b : junk) b = uint8_t(rng() | (i % 2 ? 0 : rng()));
    junk[0] = uint8_t(rng() % 64);
    junk[1] = junk[2] = junk[3] = 0;
    int64_t r = Decode(junk, 63, &out);
    ASSERT_EQ(r, ReferenceDecode(junk, 63, &want)) << i;
    if (r > 0) {
      ++decoded;
      ASSERT_EQ(Bytes(out.begin(), out.begin() + r), want) << i;
    }
  }
  EXPECT_GT(decoded, 100);  // enough junk forms a tree and codes to matter
}

}  // namespace
