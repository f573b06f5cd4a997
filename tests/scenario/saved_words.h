// Builds the expected bytes of a saved file word by word, as its layout reads.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class SavedWords {
 public:
  SavedWords& Word(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return *this;
  }
  SavedWords& Float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Word(bits);
  }
  // The bytes given, zero-padded to exactly `words` words.
  SavedWords& Bytes(const std::string& bytes, size_t words) {
    std::vector<uint8_t> field(words * 4, 0);
    std::memcpy(field.data(), bytes.data(), bytes.size());
    m_Bytes.insert(m_Bytes.end(), field.begin(), field.end());
    return *this;
  }
  SavedWords& ZeroTo(size_t size) {
    m_Bytes.resize(size, 0);
    return *this;
  }
  const std::vector<uint8_t>& Get() const { return m_Bytes; }
  operator const std::vector<uint8_t>&() const { return m_Bytes; }

 private:
  std::vector<uint8_t> m_Bytes;
};
