// libFuzzer flags a target needs on every run, called from its
// LLVMFuzzerInitialize (libFuzzer reads its flags after that call). They go
// before the command line's own, so a flag given there still wins: of two
// settings of one flag the last counts.
#pragma once
#include <initializer_list>
#include <vector>

inline void PutDefaultFlags(int* argc, char*** argv, std::initializer_list<const char*> flags) {
  static std::vector<char*> args;
  args.assign(*argv, *argv + 1);
  for (const char* flag : flags) args.push_back(const_cast<char*>(flag));
  args.insert(args.end(), *argv + 1, *argv + *argc);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}
