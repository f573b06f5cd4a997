// How long a test waits in real time for what comes unless something hangs:
// a thread's step, a child's exit, a file another process writes. Far past
// what the slowest machine loaded with other work takes, so that only a hang
// reaches it and no test's result depends on the load; the sanitizers slow a
// program several times over.
#pragma once
#include <chrono>

inline constexpr std::chrono::seconds kHangBound{
#if defined(__SANITIZE_THREAD__)
    600
#elif defined(__SANITIZE_ADDRESS__)
    300
#else
    120
#endif
};
