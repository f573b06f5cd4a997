// Message boxes, recorded and answered as the test expects.
#include "platform/headless/headless_platform.h"
#include "platform/message_box_answer.h"

namespace plat {

// A box raised on the main thread is shown at once and answered from the expected answers. One
// from another thread is queued with the type's default answer, which returns at once, and is
// shown later by ShowDeferredBoxes.
int HeadlessPlatform::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                                 uint32_t type) {
  Box box;
  box.owner = owner;
  box.text = std::string(text);
  box.caption = std::string(caption);
  box.type = type;
  box.answer = DefaultAnswer(type);
  if (OnMainThread()) return ShowBox(std::move(box));
  box.deferred = true;
  // Taken before the box is moved into the queue.
  const int answer = box.answer;
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_DeferredBoxes.push_back(std::move(box));
  return answer;
}

int HeadlessPlatform::ShowBox(Box box) {
  std::function<void(const Box&)> handler;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_ExpectedBoxes.empty()) {
      // A deferred box has already given its caller the default answer, so an expected answer is
      // used up but does not change it.
      if (!box.deferred) box.answer = m_ExpectedBoxes.front();
      box.expected = true;
      m_ExpectedBoxes.pop_front();
    } else {
      // The handler is copied under the lock and called after the lock is released, so it may call
      // these methods without deadlocking on m_Mutex.
      handler = m_OnUnexpectedBox;
    }
    m_Boxes.push_back(box);
  }
  if (!box.expected && handler) handler(box);
  return box.answer;
}

void HeadlessPlatform::ShowDeferredBoxes() {
  std::vector<Box> boxes;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Swapping the queue out under the lock lets ShowBox take the lock for each box; boxes queued
    // meanwhile wait for the next call.
    boxes.swap(m_DeferredBoxes);
  }
  for (Box& box : boxes) ShowBox(std::move(box));
}

void HeadlessPlatform::ExpectBox(int answer) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_ExpectedBoxes.push_back(answer);
}

std::vector<HeadlessPlatform::Box> HeadlessPlatform::Boxes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Boxes;
}

void HeadlessPlatform::ForgetBoxes() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Boxes.clear();
  m_ExpectedBoxes.clear();
  m_DeferredBoxes.clear();
}

size_t HeadlessPlatform::PendingExpectedBoxes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_ExpectedBoxes.size();
}

size_t HeadlessPlatform::DeferredBoxes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_DeferredBoxes.size();
}

void HeadlessPlatform::OnUnexpectedBox(std::function<void(const Box&)> handler) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_OnUnexpectedBox = std::move(handler);
}

}  // namespace plat
