#include "graphics/image/huffman.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr int kFirstInner = 256;  // node numbers below are leaves (byte values)
constexpr int kNodeLimit = 511;   // inner nodes 256 to 510
// Codes up to this many bits resolve with one table look-up; longer ones
// finish the walk bit by bit from the node the table reaches.
constexpr int kTableBits = 12;
constexpr uint32_t kTableSize = 1u << kTableBits;

// MSB-first reader over the packed bytes. The next bit is bit 63 of m_buf and
// m_count bits are valid; the bits below them are zero or the bytes that come
// next, so a look-up may peek past m_count but a code only counts when it fits.
class BitReader {
 public:
  BitReader(const uint8_t* p, const uint8_t* end) : m_p(p), m_end(end) {}

  // Tops the buffer up to at least 56 valid bits while input lasts.
  void Refill() {
    if (m_end - m_p >= 8) {
      uint64_t v;
      std::memcpy(&v, m_p, 8);
      m_buf |= __builtin_bswap64(v) >> m_count;
      m_p += (63 - m_count) >> 3;
      m_count |= 56;
      return;
    }
    while (m_count <= 56 && m_p < m_end) {
      m_buf |= uint64_t(*m_p++) << (56 - m_count);
      m_count += 8;
    }
  }

  // False when the input has ended.
  bool Bit(int* bit) {
    if (m_count == 0) {
      Refill();
      if (m_count == 0) return false;
    }
    *bit = int(m_buf >> 63);
    Drop(1);
    return true;
  }

  // Input bytes not yet in the buffer.
  ptrdiff_t Left() const { return m_end - m_p; }
  uint64_t Peek() const { return m_buf; }
  int Count() const { return m_count; }
  void Drop(int n) {
    m_buf <<= n;
    m_count -= n;
  }

 private:
  const uint8_t* m_p;
  const uint8_t* m_end;
  uint64_t m_buf = 0;
  int m_count = 0;
};

// The tree as two flat tables indexed by inner-node number minus 256, and
// the look-up tables built from it.
class HuffDecoder {
 public:
  explicit HuffDecoder(BitReader* in) : m_in(in) {}

  // The node number of the subtree that starts at the current bit; a tree that
  // asks for a 256th inner node gets a leaf 0 in its place.
  int HuffReadTree() {
    int bit;
    if (!m_in->Bit(&bit)) return Fail();
    if (bit == 0) return HuffReadByte();
    if (m_nNext >= kNodeLimit) return 0;
    int node = m_nNext++;
    int first = HuffReadTree();
    int second = HuffReadTree();
    m_anChild[0][node - kFirstInner] = uint16_t(first);
    m_anChild[1][node - kFirstInner] = uint16_t(second);
    return node;
  }

  int HuffReadByte() {
    int value = 0;
    for (int i = 0; i < 8; ++i) {
      int bit;
      if (!m_in->Bit(&bit)) return Fail();
      value = (value << 1) | bit;
    }
    return value;
  }

  bool Failed() const { return m_bFailed; }

  // Fills the look-up table: for each kTableBits-bit prefix, the node reached
  // (a leaf, or the inner node at that depth) and the bits taken to reach it.
  void BuildTable(int node, uint32_t code, int depth) {
    if (node < kFirstInner || depth == kTableBits) {
      int shift = kTableBits - depth;
      uint16_t entry = uint16_t(node | (depth << 9));
      for (uint32_t i = code << shift, end = (code + 1) << shift; i < end; ++i) m_anTable[i] = entry;
      return;
    }
    BuildTable(m_anChild[0][node - kFirstInner], code << 1, depth + 1);
    BuildTable(m_anChild[1][node - kFirstInner], (code << 1) | 1, depth + 1);
  }

  // Fills the several-byte table from the one-byte table: each entry holds up
  // to three bytes whose codes fit in kTableBits bits together (bits 8 to 31),
  // their count (bits 6 and 7) and the bits they take (bits 0 to 3, so that
  // the entry itself is the reader's shift); count 0 is a code longer than
  // the table, with the inner node it reaches.
  void BuildMultiTable() {
    for (uint32_t i = 0; i < kTableSize; ++i) {
      uint32_t entry = m_anTable[i];
      uint32_t used = entry >> 9;
      uint32_t node = entry & 511;
      if (node >= kFirstInner) {
        m_anMulti[i] = node << 8 | used;
        continue;
      }
      uint32_t bytes = node;
      uint32_t count = 1;
      for (; count < 3; ++count) {
        // The bits after the codes so far; the zeros shifted in only count
        // when the next code fits in what is left.
        uint32_t next = m_anTable[(i << used) & (kTableSize - 1)];
        uint32_t len = next >> 9;
        uint32_t value = next & 511;
        if (value >= kFirstInner || used + len > kTableBits) break;
        bytes |= value << (8 * count);
        used += len;
      }
      m_anMulti[i] = bytes << 8 | count << 6 | used;
    }
  }

  // Writes `size` bytes; false when the codes run past the input.
  bool DecodeAll(uint8_t* out, size_t size) {
    uint8_t* const end = out + size;
    // A top-up from eight bytes of input leaves at least 56 bits, enough for
    // four look-ups of the table; each stores four bytes whatever its count.
    // The reader lives in locals here: the compiler would otherwise keep it
    // in memory, since the byte stores might change it.
    constexpr int kLookUps = 4;
    BitReader in = *m_in;
    while (end - out >= 4 * kLookUps && in.Left() >= 8) {
      in.Refill();
      for (int k = 0; k < kLookUps; ++k) {
        uint32_t entry = m_anMulti[in.Peek() >> (64 - kTableBits)];
        if ((entry & 0xC0) == 0) {
          *m_in = in;
          if (!DecodeOne(&out)) return false;
          in = *m_in;
          break;
        }
        uint32_t bytes = entry >> 8;
        std::memcpy(out, &bytes, 4);
        out += (entry >> 6) & 3;
        in.Drop(int(entry & 63));  // bits 4 and 5 are clear: the shift needs no mask
      }
    }
    *m_in = in;
    while (out < end)
      if (!DecodeOne(&out)) return false;
    return true;
  }

 private:
  bool DecodeOne(uint8_t** out) {
    uint32_t entry = m_anTable[m_in->Peek() >> (64 - kTableBits)];
    if (int(entry >> 9) > m_in->Count()) {
      // A long code before this one drained the buffer, or the input ends.
      m_in->Refill();
      entry = m_anTable[m_in->Peek() >> (64 - kTableBits)];
      if (int(entry >> 9) > m_in->Count()) return false;
    }
    int len = int(entry >> 9);
    int node = int(entry & 511);
    m_in->Drop(len);
    while (node >= kFirstInner) {
      int bit;
      if (!m_in->Bit(&bit)) return false;
      node = m_anChild[bit][node - kFirstInner];
    }
    *(*out)++ = uint8_t(node);
    return true;
  }

  int Fail() {
    m_bFailed = true;
    return 0;
  }

  BitReader* m_in;
  int m_nNext = kFirstInner;
  bool m_bFailed = false;
  uint16_t m_anChild[2][kNodeLimit - kFirstInner] = {};
  uint16_t m_anTable[kTableSize];
  uint32_t m_anMulti[kTableSize];
};

}  // namespace

int64_t HuffUnpackedSize(const void* packed, size_t packedLen) {
  if (packed == nullptr || packedLen < 4) return kHuffDamaged;
  const uint8_t* p = static_cast<const uint8_t*>(packed);
  return int64_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

int64_t HuffDecode(const void* packed, size_t packedLen, void* out, size_t outCap) {
  int64_t size = HuffUnpackedSize(packed, packedLen);
  if (size <= 0) return size;
  if (uint64_t(size) > outCap || out == nullptr) return kHuffDamaged;

  const uint8_t* p = static_cast<const uint8_t*>(packed);
  BitReader in(p + 4, p + packedLen);
  HuffDecoder decoder(&in);
  int root = decoder.HuffReadTree();
  if (decoder.Failed()) return kHuffDamaged;

  uint8_t* dst = static_cast<uint8_t*>(out);
  if (root < kFirstInner) {
    // A lone leaf: every byte is its value and no code bits follow.
    std::memset(dst, root, size_t(size));
    return size;
  }
  decoder.BuildTable(root, 0, 0);
  decoder.BuildMultiTable();
  return decoder.DecodeAll(dst, size_t(size)) ? size : kHuffDamaged;
}
