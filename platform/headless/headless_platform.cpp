// The headless platform's making, its sound device at the first call, and the
// user closing the window or acting at a set time.
#include "platform/headless/headless_platform.h"

namespace plat {

HeadlessPlatform::HeadlessPlatform() : m_Events(*this) {
  m_Cursor.x = m_nDesktopW / 2;
  m_Cursor.y = m_nDesktopH / 2;
}

HeadlessPlatform::~HeadlessPlatform() = default;

IAudio* HeadlessPlatform::Audio() {
  if (m_bRefuseSound.load()) return nullptr;
  std::call_once(m_AudioOnce, [this] {
    m_pAudio = std::make_unique<HeadlessAudio>([this] { return m_nNow.load(); }, m_Wakes);
    m_pAudioDevice.store(m_pAudio.get());
  });
  return m_pAudio.get();
}

// --- the user and the system

void HeadlessPlatform::Close() {
  if (HWND main = MainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
}

void HeadlessPlatform::At(uint32_t time, std::function<void()> action) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Actions.emplace(time, std::move(action));
}

}  // namespace plat
