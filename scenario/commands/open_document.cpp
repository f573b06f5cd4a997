/*
 * Decides how a Shift-JIS target reaches the desktop opener. A web address is converted to UTF-8
 * and handed over as it is. Any other text counts as a file name: it must pass the containment
 * check and resolve to an existing file, not a folder, under the program folder.
 */
#include "scenario/commands/open_document.h"

#include <string>
#include <string_view>

#include "platform/files/file.h"
#include "platform/platform.h"
#include "platform/system/system.h"
#include "platform/text/sjis.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// An address with a host after the scheme and no control characters, which
// no address holds and which could only mislead the opener.
bool IsWebAddress(std::string_view text) {
  size_t rest = 0;
  if (StartsWithNoCase(text, "http://")) rest = 7;
  else if (StartsWithNoCase(text, "https://")) rest = 8;
  else return false;
  if (text.size() == rest || text[rest] == '/') return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

bool OpenDocument(const char* target) {
  const std::string text = target;
  if (IsWebAddress(text)) return plat::Get().OpenExternal(plat::SjisToUtf8(text));
  if (!plat::IsContainedName(text)) return false;
  const std::string path = plat::ResolvePath(plat::ProgramFolder() + text);
  if (path.empty() || !plat::FileExists(path) || plat::IsDirectory(path)) return false;
  return plat::Get().OpenExternal(path);
}
