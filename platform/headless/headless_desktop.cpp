/*
 * Records desktop requests for a test to read back instead of carrying them out: each opened
 * target and each started program is appended to a list under m_DesktopMutex, and starting a
 * program can be set to report failure.
 */
#include "platform/headless/headless_platform.h"

namespace plat {

bool HeadlessPlatform::OpenExternal(const std::string& target) {
  std::lock_guard<std::mutex> lock(m_DesktopMutex);
  m_ExternalOpens.push_back(target);
  return true;
}

std::vector<std::string> HeadlessPlatform::ExternalOpens() const {
  std::lock_guard<std::mutex> lock(m_DesktopMutex);
  return m_ExternalOpens;
}

bool HeadlessPlatform::StartProgram(const std::string& path, const std::string& folder) {
  const StartedProgram started{path, folder};
  // The hook runs before the lock is taken, so it may call back in; a start is recorded even when
  // it is set to fail.
  if (m_OnStartProgram) m_OnStartProgram(started);
  std::lock_guard<std::mutex> lock(m_DesktopMutex);
  m_StartedPrograms.push_back(started);
  if (m_bStartProgramFails) return false;
  return true;
}

std::vector<HeadlessPlatform::StartedProgram> HeadlessPlatform::StartedPrograms() const {
  std::lock_guard<std::mutex> lock(m_DesktopMutex);
  return m_StartedPrograms;
}

}  // namespace plat
