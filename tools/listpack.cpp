// listpack pictures|scenes IN OUT: writes a gallery's list file from its
// description (UTF-8, one "NAME NUMBER" a line; see album_list_writer.h),
// names in Shift-JIS. Pack the lists into SCR.AOS with aospack, or leave
// them in the game folder's root.
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/support/album_list_writer.h"
#include "platform/files/file.h"
#include "platform/text/sjis.h"
#include "screens/album_list.h"

int main(int argc, char** argv) {
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind != "pictures" && kind != "scenes") {
    std::fprintf(stderr, "usage: listpack pictures|scenes IN OUT\n");
    return 2;
  }
  std::vector<uint8_t> text;
  if (!plat::ReadWholeFile(argv[2], &text)) {
    std::fprintf(stderr, "listpack: cannot read %s\n", argv[2]);
    return 1;
  }
  std::vector<albums::Entry> entries;
  int bad = 0;
  if (!albums::Parse(plat::Utf8ToSjis(std::string(text.begin(), text.end())), &entries, &bad)) {
    std::fprintf(stderr, "listpack: %s:%d: not NAME NUMBER, or a name of more than %zu bytes\n", argv[2], bad,
                 albums::kMaxName);
    return 1;
  }
  const bool pictures = kind == "pictures";
  if (!pictures && entries.size() > albums::kMaxScenes) {
    std::fprintf(stderr, "listpack: %s: more than %zu scenes\n", argv[2], albums::kMaxScenes);
    return 1;
  }
  const std::vector<uint8_t> list = pictures ? albums::BuildPictureList(entries) : albums::BuildSceneList(entries);
  // The engine must take the list as written.
  int32_t records = 0, groups = 0;
  const bool reads = pictures ? CheckPictureList(list, &records, &groups) : CheckSceneList(list, &records);
  if (!reads || size_t(records) != entries.size()) {
    std::fprintf(stderr, "listpack: %s: a name the engine refuses (it would leave the game folder)\n", argv[2]);
    return 1;
  }
  if (!plat::WriteFileAtomic(argv[3], list.data(), list.size())) {
    std::fprintf(stderr, "listpack: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
