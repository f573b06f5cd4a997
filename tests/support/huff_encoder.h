// Packs data into the static Huffman form HuffDecode reads: the unpacked size
// (32-bit little-endian), then MSB-first bits: the code tree in pre-order
// (1 = inner node followed by its first and second subtree, 0 = leaf followed
// by its 8-bit value), then the code of every byte (0 = first subtree).
// Header-only so that tests pack in memory and tools/huffpack shares it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <queue>
#include <vector>

namespace huff {

// Appends bits MSB first; the last byte is padded with zeros.
class BitWriter {
 public:
  void Bit(int b) {
    if (m_nBits % 8 == 0) m_Bytes.push_back(0);
    if (b) m_Bytes.back() |= uint8_t(0x80 >> (m_nBits % 8));
    ++m_nBits;
  }
  void Bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) Bit(int((value >> i) & 1));
  }
  void Byte(uint8_t v) { Bits(v, 8); }
  // The bytes written so far behind a 4-byte little-endian size.
  std::vector<uint8_t> Packed(uint32_t size) const {
    std::vector<uint8_t> out(4 + m_Bytes.size());
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(size >> (8 * i));
    std::copy(m_Bytes.begin(), m_Bytes.end(), out.begin() + 4);
    return out;
  }
  size_t BitCount() const { return m_nBits; }

 private:
  std::vector<uint8_t> m_Bytes;
  size_t m_nBits = 0;
};

struct Tree {
  // Nodes 0..255 are leaves; inner node n has its children at n - 256.
  std::vector<int> first, second;
  int root = 0;
  bool IsLeaf(int n) const { return n < 256; }
  int First(int n) const { return first[size_t(n - 256)]; }
  int Second(int n) const { return second[size_t(n - 256)]; }
};

// A Huffman tree over the byte frequencies; ties broken by creation order so
// the same input always packs the same. Empty input gets a lone leaf 0.
inline Tree BuildTree(const uint8_t* data, size_t len) {
  uint64_t freq[256] = {};
  for (size_t i = 0; i < len; ++i) ++freq[data[i]];
  using Item = std::pair<std::pair<uint64_t, int>, int>;  // ((weight, order), node)
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
  int order = 0;
  for (int v = 0; v < 256; ++v)
    if (freq[v]) heap.push({{freq[v], order++}, v});
  Tree t;
  if (heap.empty()) return t;
  while (heap.size() > 1) {
    Item a = heap.top();
    heap.pop();
    Item b = heap.top();
    heap.pop();
    int node = 256 + int(t.first.size());
    t.first.push_back(a.second);
    t.second.push_back(b.second);
    heap.push({{a.first.first + b.first.first, order++}, node});
  }
  t.root = heap.top().second;
  return t;
}

// Writes the tree in pre-order; `codes` receives each leaf's code as bits.
inline void WriteTree(const Tree& t, int node, std::vector<uint8_t>* path, BitWriter* w,
                      std::vector<std::vector<uint8_t>>* codes) {
  if (t.IsLeaf(node)) {
    w->Bit(0);
    w->Byte(uint8_t(node));
    (*codes)[size_t(node)] = *path;
    return;
  }
  w->Bit(1);
  path->push_back(0);
  WriteTree(t, t.First(node), path, w, codes);
  path->back() = 1;
  WriteTree(t, t.Second(node), path, w, codes);
  path->pop_back();
}

inline std::vector<uint8_t> Encode(const uint8_t* data, size_t len) {
  Tree t = BuildTree(data, len);
  BitWriter w;
  std::vector<std::vector<uint8_t>> codes(256);
  std::vector<uint8_t> path;
  WriteTree(t, t.root, &path, &w, &codes);
  for (size_t i = 0; i < len; ++i)
    for (uint8_t b : codes[data[i]]) w.Bit(b);
  return w.Packed(uint32_t(len));
}

inline std::vector<uint8_t> Encode(const std::vector<uint8_t>& data) {
  return Encode(data.data(), data.size());
}

}  // namespace huff
