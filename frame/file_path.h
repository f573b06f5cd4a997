// A Windows-style path kept in step with its four parts (drive, directory,
// title, extension), so callers can swap a folder, a name or an extension
// without string surgery. Both '\' and '/' separate folders; plat::ResolvePath
// turns the result into a Linux path when it is opened.
#pragma once
#include <string>

class CFilePath {
 public:
  // Linux's PATH_MAX without the terminator. Paths and their parts are never
  // cut: a cut path names another file.
  static constexpr size_t kMaxPath = 4095;

  CFilePath();

  // A text longer than kMaxPath is refused as an edit is: nothing changes.
  void SetPath(const std::string& text);
  void CopyFrom(const CFilePath& other);
  void Split();
  // 0 when the rebuilt path would pass kMaxPath: the edit is refused and the
  // path and its parts stay as they were. A caller that must not go on with
  // the path it started from (the program itself, say) tests the result.
  int Build();

  // Both return the one result text, overwritten by the next getter call.
  const char* GetDirPath();
  const char* GetFileName();

  // Each rebuilds the path; 0 when it would grow too long (see Build).
  // AppendDir on a path without a folder makes the folder relative.
  int AppendDir(const std::string& name);
  int SetFileName(const std::string& name);
  int SetExt(const std::string& ext);

  const std::string& Path() const { return m_strPath; }
  const std::string& Drive() const { return m_strDrive; }
  const std::string& Dir() const { return m_strDir; }
  const std::string& Title() const { return m_strTitle; }
  const std::string& Ext() const { return m_strExt; }

 private:
  void SetResult(const std::string& text);

  std::string m_strPath;
  std::string m_strDrive;
  std::string m_strDir;    // with its leading and trailing separators
  std::string m_strTitle;  // the file name without extension
  std::string m_strExt;    // with its leading dot
  char m_szResult[kMaxPath + 1] = {};  // a fixed buffer: earlier results stay readable
};

// _splitpath: drive ("X:" only), directory up to the last separator, title, and
// the extension from the last dot of the last component, each whole. A trail
// byte of a Shift-JIS pair is never taken for a separator or a dot.
void SplitPath(const std::string& path, std::string* drive, std::string* dir, std::string* title,
               std::string* ext);
