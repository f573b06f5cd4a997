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

}  // namespace plat
