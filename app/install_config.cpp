// Installation configuration: setup.ini names the game's registry key, the key
// says where the game was installed, under which file name, and whether the
// voice archive stayed on the disc. A copy that is not the installed one
// starts the installed one at exit instead of running.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/qel_base.h"
#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "platform/ascii_case.h"
#include "platform/file.h"
#include "platform/platform.h"
#include "platform/profile_file.h"
#include "platform/registry_store.h"
#include "platform/removable_media.h"
#include "platform/sjis.h"
#include "platform/system.h"

namespace {

constexpr size_t kSubKeySize = 4095;

bool CanOpenForReading(const std::string& path) {
  plat::File file;
  return file.Open(path, plat::File::Mode::Read);
}

// "Path" must name a folder from the root and "Exe" a file in it: what the
// user's configuration names is started at exit.
bool IsAbsoluteFolder(const std::string& path) { return !path.empty() && path[0] == '/'; }
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// `path` into a core path buffer whole, or false.
bool CopyWhole(const std::string& path, char (&out)[kCorePathSize]) {
  if (path.size() >= kCorePathSize) return false;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

int CQelBase::TakeProgramPath() {
  const std::string exe = plat::ProgramPath();
  const std::string path = plat::ProgramFolder() + exe.substr(exe.find_last_of('/') + 1);
  if (path.size() > CFilePath::kMaxPath) {
    ShowPathTooLong(path);
    return 0;
  }
  m_ModulePath.SetPath(path);
  m_bFullInstall = 1;
  m_InstallPath.CopyFrom(m_ModulePath);
  return 1;
}

void CQelBase::LocateVoiceArchive() {
  m_szVoiceArcPath[0] = '\0';
  if (!m_bFullInstall) {
    FindFileOnCdrom("%sCV.AOS", m_szVoiceArcPath, sizeof m_szVoiceArcPath);
    return;
  }
  const std::string path = std::string(m_InstallPath.GetDirPath()) + "CV.AOS";
  if (!CopyWhole(path, m_szVoiceArcPath)) ShowPathTooLong(path);
}

int CQelBase::FindFileOnCdrom(const char* pattern, char* out, size_t outSize) {
  for (const std::string& root : plat::RemovableMediaRoots()) {
    char path[kCorePathSize];
    const int n = std::snprintf(path, sizeof path, pattern, root.c_str());
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) continue;
    std::snprintf(out, outSize, "%s", path);
    if (CanOpenForReading(path)) return 1;
  }
  return 0;
}

void CQelBase::ReadInstallConfig() {
  char cdrom[kCorePathSize] = {};
  const int onCdrom = FindFileOnCdrom("%ssetup.ini", cdrom, sizeof cdrom);
  const std::string beside = std::string(m_ModulePath.GetDirPath()) + "setup.ini";
  const bool whole = CopyWhole(beside, m_szSetupIniPath);
  if (!whole || !CanOpenForReading(m_szSetupIniPath)) {
    if (!onCdrom) {
      if (whole) {
        ShowError(SjisText(u8"初期化ファイルが開けませんでした。").c_str());
      } else {
        ShowPathTooLong(beside);
      }
      return;
    }
    std::memcpy(m_szSetupIniPath, cdrom, sizeof cdrom);
  }
  const std::string subKey = plat::ReadProfileString(m_szSetupIniPath, "Reg", "SubKey", "0", kSubKeySize);
  if (subKey == "0") {
    ShowError(SjisText(u8"初期化ファイルのレジストリ指定で失敗しました。").c_str());
    return;
  }
  plat::RegistryValues values;
  if (!plat::OpenRegistryKey("Software\\Tamsolde\\" + subKey, &values)) {
    m_InstallPath.CopyFrom(m_ModulePath);
    m_bFullInstall = 1;
    return;
  }
  const std::string runningName = m_ModulePath.Title() + m_ModulePath.Ext();
  auto path = values.find("Path");
  if (path != values.end() && IsAbsoluteFolder(path->second)) {
    // A folder written without its closing separator is the same folder.
    const char last = path->second.back();
    const std::string installed = path->second + (last == '/' || last == '\\' ? "" : "/") + runningName;
    if (installed.size() > CFilePath::kMaxPath) {
      ShowPathTooLong(installed);
      m_InstallPath.CopyFrom(m_ModulePath);
    } else {
      m_InstallPath.SetPath(installed);
    }
  } else
    m_InstallPath.CopyFrom(m_ModulePath);
  auto instType = values.find("InstType");
  m_bFullInstall = (instType != values.end() && instType->second == "1") ? 0 : 1;
  auto exe = values.find("Exe");
  if (exe != values.end() && IsPlainFileName(exe->second)) {
    m_strExeName = exe->second;
    // A folder too deep to hold the name names no program to start.
    if (!m_InstallPath.SetFileName(m_strExeName)) {
      ShowPathTooLong(m_InstallPath.Drive() + m_InstallPath.Dir() + m_strExeName);
      m_InstallPath.CopyFrom(m_ModulePath);
    }
  } else {
    m_strExeName = runningName;
  }
}

bool CQelBase::IsInstalledCopy() {
  // The same file under another spelling (a link, a doubled separator) is
  // the installed copy too: otherwise each copy would start the next.
  return plat::EqualNoCase(m_InstallPath.Path(), m_ModulePath.Path()) ||
         plat::IsSameFile(m_InstallPath.Path(), m_ModulePath.Path()) ||
         plat::IsSameFile(m_InstallPath.Path(), plat::ProgramPath());
}

bool CQelBase::StartInstalledCopy() {
  CFilePath folder;
  folder.CopyFrom(m_InstallPath);
  if (plat::Get().StartProgram(m_InstallPath.Path(), folder.GetDirPath())) return true;
  // The player started a copy that cannot reach its game: where it looked is
  // what they need to know.
  ShowError((SjisText(u8"インストールされたプログラムを起動できませんでした。\n") +
             plat::Utf8ToSjis(m_InstallPath.Path()))
                .c_str());
  return false;
}
