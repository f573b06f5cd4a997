// The ordered receivers of the main window's messages. The list does not own
// its hooks. A hook may add or remove hooks while a dispatch is under way
// (a screen starts or ends from inside a message handler).
#pragma once
#include <cstdint>
#include <vector>

#include "frame/critical_section.h"
#include "frame/win_hook.h"

class CWinHookList {
 public:
  CWinHookList() = default;
  virtual ~CWinHookList() = default;
  CWinHookList(const CWinHookList&) = delete;
  CWinHookList& operator=(const CWinHookList&) = delete;

  virtual void Add(IWinHook* hook);
  // Removes every entry equal to the hook; a removed hook is not called again,
  // not even by a dispatch that is under way.
  virtual void Remove(IWinHook* hook);
  virtual void Clear();
  // The first non-zero result of the hooks, first to last; 0 when all return 0.
  virtual LRESULT Dispatch(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

  int Count();

 private:
  void Compact();

  std::vector<IWinHook*> m_Hooks;  // null marks an entry removed during a dispatch
  int m_nDispatchDepth = 0;
  CCriticalSection m_Lock;
};
