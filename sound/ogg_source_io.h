// The vorbisfile callbacks over a PcmSource's view (a loose file or an archive
// member): reads and seeks stay inside the view, at the source's own position,
// so streams sharing an archive file never share a file position.
#pragma once
#include <cstddef>
#include <cstdint>

// fread-like: whole items, never past the view's end; 0 at the end or on an
// error (errno set for the latter).
size_t PcmArcRead(void* buffer, size_t size, size_t count, void* source);
// 0, or -1 for an unknown origin or a place before the start or past 4 GiB.
// SEEK_END counts from the view's size.
int PcmArcSeek(void* source, int64_t offset, int origin);
// The view belongs to its source (the archive keeps its file): 0.
int PcmArcClose(void* source);
long PcmArcTell(void* source);
