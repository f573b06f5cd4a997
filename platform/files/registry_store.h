// The registry's stand-in: keys of the current user kept as sections of one
// file, $XDG_CONFIG_HOME/qel/registry.ini (~/.config when the variable is not
// set), in a folder of mode 0700 and a file of mode 0600. A section is the
// key's full name ("[Software\Maker\Game]", without regard to case), its
// lines "Name=value".
#pragma once
#include <map>
#include <string>

namespace plat {

// Value names compare without regard to ASCII case, as the registry's do.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using RegistryValues = std::map<std::string, std::string, NoCaseLess>;

// The file in use, "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string RegistryFilePath();

// The values of a key, opened as RegCreateKeyEx opens it: a missing key is
// added empty (the file written atomically). False when the key cannot be
// read or made: a name that has no place in the file, a damaged file, or a
// folder that cannot be written.
bool OpenRegistryKey(const std::string& keyName, RegistryValues* values);

}  // namespace plat
