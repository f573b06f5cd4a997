// Removable media in place of CD-ROM drive letters: the roots the game's disc
// may be mounted at.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Each root ends with '/'. QEL_MEDIA_ROOTS, a colon-separated list, stands in
// for the search when it is set (also when empty); otherwise the mount points
// of iso9660 and udf file systems in /proc/self/mounts, in mount order.
std::vector<std::string> RemovableMediaRoots();
// The iso9660 and udf mount points in a mounts table's text.
std::vector<std::string> MediaRootsInMounts(std::string_view mountsText);

}  // namespace plat
