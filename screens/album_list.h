// The list files of the two galleries, one an album: "cglist%02d.dat"
// (pictures, grouped) and "hmlist%02d.dat" (scenes). Records of 48 bytes, a
// name NUL-terminated within its first 32; read whole from the game folder's
// root, else from the SCR archive, and checked before anything is read from
// them: a list whose counts do not match its size, or whose names are not
// terminated, holds nothing. A picture whose name would leave the folder is
// one of its group that is missing, as its file would be.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

constexpr int kMaxAlbums = 10;
constexpr size_t kListRecordSize = 48;
constexpr size_t kListNameSize = 32;
constexpr size_t kListSeenAt = 32;   // the screen's own mark in its copy
constexpr size_t kListGroupAt = 36;  // pictures: the group number
constexpr size_t kListSceneAt = 44;  // scenes: the number given to the script
// Larger lists are refused as the memory they would take.
constexpr size_t kMaxListBytes = size_t{1} << 20;

// How many of the ten names `format` gives for 0 to 9 exist.
int CountAlbumLists(const char* format);

enum class ListRead { kOk, kMissing, kNoMemory };
ListRead ReadAlbumList(const char* name, std::vector<uint8_t>* out);

// N records and G groups (runs of one group number) of a picture list:
// 48 N + 8 bytes, N and G in its last two words.
bool CheckPictureList(const std::vector<uint8_t>& file, int32_t* records, int32_t* groups);
// N records of a scene list: the low byte of its last word, 48 N <= size - 4.
bool CheckSceneList(const std::vector<uint8_t>& file, int32_t* records);

inline int32_t ListWord(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
inline uint8_t* ListRecord(std::vector<uint8_t>& list, int i) { return list.data() + size_t(i) * kListRecordSize; }
inline const char* ListName(const uint8_t* record) { return reinterpret_cast<const char*>(record); }
inline bool ListSeen(const uint8_t* record) { return ListWord(record + kListSeenAt) != 0; }
inline void MarkListSeen(uint8_t* record) {
  static constexpr uint8_t kOne[4] = {1, 0, 0, 0};
  std::memcpy(record + kListSeenAt, kOne, 4);
}
