/*
 * Splits paths into drive, folder, title and extension while stepping over Shift-JIS pairs, so a
 * second byte such as 0x5C is never read as a separator. CFilePath keeps the path together with
 * its four parts. The setters change parts and Build joins them back, refusing any result over
 * kMaxPath. The getters write into the one m_szResult buffer, which the next getter overwrites.
 */
#include "frame/file_path.h"

#include <cstring>
#include <string_view>

namespace {

bool IsLeadByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Bytes of the character at i: a Shift-JIS pair is one character.
size_t CharLen(std::string_view s, size_t i) { return IsLeadByte(s[i]) && i + 1 < s.size() ? 2 : 1; }

// The length of s cut to at most max bytes without splitting a pair.
size_t CutLength(std::string_view s, size_t max) {
  // With "a" followed by a pair and max 2, the pair does not fit and the result is 1.
  size_t i = 0;
  while (i < s.size() && i + CharLen(s, i) <= max) i += CharLen(s, i);
  return i;
}

bool EndsWithSeparator(std::string_view s) {
  bool sep = false;
  // Only the last whole character counts, so a trailing pair whose second byte is 0x5C is not a
  // separator.
  for (size_t i = 0; i < s.size(); i += CharLen(s, i)) sep = CharLen(s, i) == 1 && IsSeparator(s[i]);
  return sep;
}

std::string WithDot(const std::string& ext) {
  return ext.empty() || ext[0] == '.' ? ext : "." + ext;
}

}  // namespace

void SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* title,
               std::string* ext) {
  const std::string_view p(path);
  const bool hasDrive = p.size() >= 2 && p[1] == ':' &&
                        ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
  const size_t begin = hasDrive ? 2 : 0;
  size_t nameBegin = begin;
  size_t dot = std::string_view::npos;
  // The dot is forgotten at each separator and the last one wins: C:\data\bg.1.bmp gives "C:",
  // "\data\", "bg.1" and ".bmp", and a.b\c has no extension.
  for (size_t i = begin; i < p.size(); i += CharLen(p, i)) {
    if (CharLen(p, i) != 1) continue;
    if (IsSeparator(p[i])) {
      nameBegin = i + 1;
      dot = std::string_view::npos;
    } else if (p[i] == '.') {
      dot = i;
    }
  }
  const size_t nameEnd = dot == std::string_view::npos ? p.size() : dot;
  *drive = p.substr(0, begin);
  *dir = p.substr(begin, nameBegin - begin);
  *title = p.substr(nameBegin, nameEnd - nameBegin);
  *ext = p.substr(nameEnd);
}

CFilePath::CFilePath() { m_strPath.reserve(kMaxPath); }

void CFilePath::SetPath(const std::string& text) {
  // A longer text is ignored and the old path kept.
  if (text.size() > kMaxPath) return;
  m_strPath = text;
  Split();
}

void CFilePath::CopyFrom(const CFilePath& other) {
  m_strPath = other.m_strPath;
  Split();
}

void CFilePath::Split() { SplitPath(m_strPath, &m_strDrive, &m_strDir, &m_strTitle, &m_strExt); }

int CFilePath::Build() {
  std::string candidate = m_strDrive + m_strDir + m_strTitle + m_strExt;
  if (candidate.size() > kMaxPath) {
    Split();  // the parts of the unchanged path
    return 0;
  }
  m_strPath = std::move(candidate);
  return 1;
}

const char* CFilePath::GetDirPath() {
  if (m_strDrive.empty()) Split();
  SetResult(m_strDrive + m_strDir);
  return m_szResult;
}

const char* CFilePath::GetFileName() {
  if (m_strTitle.empty()) Split();
  SetResult(m_strTitle + m_strExt);
  return m_szResult;
}

int CFilePath::AppendDir(const std::string& name) {
  if (m_strDir.empty()) Split();
  // Without a folder the new one lies where the file does, not in the root.
  if (!m_strDir.empty() && !EndsWithSeparator(m_strDir)) m_strDir += '\\';
  m_strDir += name;
  if (!name.empty() && !EndsWithSeparator(name)) m_strDir += '\\';
  return Build();
}

int CFilePath::SetFileName(const std::string& name) {
  std::string drive, dir, title, ext;
  // Only the title and extension of name are used; its drive and folder are dropped, and WithDot
  // turns "bmp" into ".bmp".
  SplitPath(name, &drive, &dir, &title, &ext);
  if (m_strTitle.empty()) Split();
  m_strTitle = title;
  m_strExt = WithDot(ext);
  return Build();
}

int CFilePath::SetExt(const std::string& ext) {
  if (m_strExt.empty()) Split();
  m_strExt = WithDot(ext);
  return Build();
}

void CFilePath::SetResult(const std::string& text) {
  // Cut at a character boundary so the text fits the buffer with its NUL.
  const size_t n = CutLength(text, sizeof(m_szResult) - 1);
  std::memcpy(m_szResult, text.data(), n);
  m_szResult[n] = '\0';
}
