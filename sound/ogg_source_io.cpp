/*
 * Implements the vorbisfile read, seek, close and tell callbacks on a PcmSource, keeping every
 * read inside m_Stream.size and moving only the source's own m_nPos, which both seek and tell work
 * from.
 */
#include "sound/ogg_source_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "sound/stream_records.h"

size_t PcmArcRead(void* buffer, size_t size, size_t count, void* source) {
  PcmSource* s = static_cast<PcmSource*>(source);
  // Past the end the size left is 0, not a wrapped count.
  const uint64_t left = s->m_nPos < s->m_Stream.size ? s->m_Stream.size - s->m_nPos : 0;
  if (size == 0) return 0;
  // Only whole items are asked for: with 10 bytes left and an item size of 4, two items (8 bytes)
  // are read and the last 2 bytes are not.
  const uint64_t items = std::min<uint64_t>(count, left / size);
  if (items == 0) return 0;
  const int64_t got = s->m_Stream.ReadAt(s->m_nPos, buffer, items * size);
  if (got < 0) {
    errno = EIO;
    return 0;
  }
  // A short read advances by whole items only, so a partial trailing item is read again by the
  // next call.
  const size_t whole = static_cast<size_t>(got) / size;
  s->m_nPos += static_cast<uint32_t>(whole * size);
  return whole;
}

int PcmArcSeek(void* source, int64_t offset, int origin) {
  PcmSource* s = static_cast<PcmSource*>(source);
  int64_t base;
  switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s->m_nPos; break;
    case SEEK_END: base = s->m_Stream.size; break;
    default: return -1;
  }
  int64_t to;
  // A place past the view's end is accepted up to UINT32_MAX, the limit of the 32-bit position; a
  // read from there returns 0.
  if (__builtin_add_overflow(base, offset, &to) || to < 0 || to > int64_t{UINT32_MAX}) return -1;
  s->m_nPos = static_cast<uint32_t>(to);
  return 0;
}

int PcmArcClose(void*) { return 0; }

long PcmArcTell(void* source) { return static_cast<PcmSource*>(source)->m_nPos; }
