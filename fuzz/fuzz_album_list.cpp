// The gallery list files on arbitrary bytes: "cglist00.dat" (pictures) and
// "hmlist00.dat" (scenes) read from the game folder and checked as the
// galleries check them; every record a check accepts is read whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_game_dir.h"
#include "screens/album_list.h"

namespace {

// Reads each record's name and words as the galleries do.
void Walk(std::vector<uint8_t>& list, int32_t records) {
  if (records < 0 || size_t(records) * kListRecordSize > list.size()) std::abort();
  volatile size_t sink = 0;
  for (int32_t i = 0; i < records; ++i) {
    uint8_t* record = ListRecord(list, i);
    if (strnlen(ListName(record), kListNameSize) == kListNameSize) std::abort();
    sink = sink + std::strlen(ListName(record)) + size_t(ListWord(record + kListGroupAt)) +
           size_t(ListWord(record + kListSceneAt)) + (ListSeen(record) ? 1 : 0);
    MarkListSeen(record);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MakeFuzzGameDir({}, "/dev/shm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PutFuzzFile("cglist00.dat", data, size);
  PutFuzzFile("hmlist00.dat", data, size);
  if (CountAlbumLists("cglist%02d.dat") != 1 || CountAlbumLists("hmlist%02d.dat") != 1) std::abort();
  std::vector<uint8_t> list;
  int32_t records = 0, groups = 0;
  if (ReadAlbumList("cglist00.dat", &list) == ListRead::kOk && CheckPictureList(list, &records, &groups)) {
    if (groups < 0 || groups > records) std::abort();
    Walk(list, records);
  }
  if (ReadAlbumList("hmlist00.dat", &list) == ListRead::kOk && CheckSceneList(list, &records)) Walk(list, records);
  return 0;
}
