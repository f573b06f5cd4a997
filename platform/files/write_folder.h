// How the platform's own writers reach a folder: beneath the game folder part
// by part, never through a link or "..", so that nothing written there leaves
// it (see the note on writing in platform/files/file.h). Descriptors of the platform
// layer alone: the engine calls platform/files/file.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// A name of one folder entry: not empty, not "." or "..", no '/'.
bool IsPlainName(std::string_view name);
// The folder opened for writing (a descriptor to close, or -1): beneath the
// game folder walked part by part without following a link; elsewhere as named.
int OpenFolderForWriting(const std::string& dir);
// The folder of `path` opened as OpenFolderForWriting opens it, and the
// file's name in it; -1 when the folder cannot be reached.
int OpenParentForWriting(const std::string& path, std::string* name);
// Writes all of `buf` or fails: the bytes written, or -1.
int64_t WriteAll(int fd, const void* buf, size_t len);

}  // namespace plat
