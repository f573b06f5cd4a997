// Installation configuration: setup.ini names the game's registry key, the key
// says where the game was installed, under which file name, and whether the
// voice archive stayed on the disc. A copy that is not the installed one
// starts the installed one at exit instead of running.
#include <cstdio>
#include <cstdlib>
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

}  // namespace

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
  const int n = std::snprintf(m_szSetupIniPath, sizeof m_szSetupIniPath, "%ssetup.ini", m_ModulePath.GetDirPath());
  if (n < 0 || static_cast<size_t>(n) >= sizeof m_szSetupIniPath || !CanOpenForReading(m_szSetupIniPath)) {
    if (!onCdrom) {
      ShowError(SjisText(u8"初期化ファイルが開けませんでした。").c_str());
      return;
    }
    std::snprintf(m_szSetupIniPath, sizeof m_szSetupIniPath, "%s", cdrom);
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
    m_InstallPath.SetPath(path->second + (last == '/' || last == '\\' ? "" : "/") + runningName);
  } else
    m_InstallPath.CopyFrom(m_ModulePath);
  auto instType = values.find("InstType");
  m_bFullInstall = (instType != values.end() && instType->second == "1") ? 0 : 1;
  auto exe = values.find("Exe");
  if (exe != values.end() && IsPlainFileName(exe->second)) {
    m_strExeName = exe->second;
    // A folder too deep to hold the name names no program to start.
    if (!m_InstallPath.SetFileName(m_strExeName)) m_InstallPath.CopyFrom(m_ModulePath);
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
