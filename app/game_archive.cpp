/*
 * Opens a named archive from the program folder and publishes it through the given global, even
 * when the open was skipped or failed.
 */
#include "app/game_archive.h"

#include <string>

#include "frame/arc.h"
#include "frame/error_box.h"
#include "frame/file_path.h"
#include "platform/system.h"

void OpenGameArchive(CArc* arc, CArc** global, const char* name) {
  const std::string path = plat::ProgramFolder() + name;
  if (path.size() > CFilePath::kMaxPath)
    ShowPathTooLong(path);
  else
    arc->Open(path, 0);
  *global = arc;
}
