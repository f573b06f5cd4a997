#include "frame/win_hook_list.h"

#include <algorithm>

void CWinHookList::Add(IWinHook* hook) {
  CLockHolder hold(&m_Lock);
  m_Hooks.push_back(hook);
}

void CWinHookList::Remove(IWinHook* hook) {
  CLockHolder hold(&m_Lock);
  std::replace(m_Hooks.begin(), m_Hooks.end(), hook, static_cast<IWinHook*>(nullptr));
  Compact();
}

void CWinHookList::Clear() {
  CLockHolder hold(&m_Lock);
  std::fill(m_Hooks.begin(), m_Hooks.end(), nullptr);
  Compact();
}

LRESULT CWinHookList::Dispatch(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  CLockHolder hold(&m_Lock);
  ++m_nDispatchDepth;
  LRESULT result = 0;
  // By index, re-reading the size: hooks appended meanwhile are reached, as in a
  // linked list, and a reallocation never invalidates the walk.
  for (size_t i = 0; i < m_Hooks.size() && result == 0; ++i) {
    if (IWinHook* hook = m_Hooks[i]) result = hook->OnMessage(hwnd, msg, wParam, lParam);
  }
  --m_nDispatchDepth;
  Compact();
  return result;
}

int CWinHookList::Count() {
  CLockHolder hold(&m_Lock);
  return static_cast<int>(std::count_if(m_Hooks.begin(), m_Hooks.end(),
                                        [](IWinHook* h) { return h != nullptr; }));
}

// Entries are erased only when no dispatch is walking the list, so the
// positions a walk holds stay valid.
void CWinHookList::Compact() {
  if (m_nDispatchDepth == 0) std::erase(m_Hooks, nullptr);
}
