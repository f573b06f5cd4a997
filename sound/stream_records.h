// The records of the two stream sources a channel holds. Their readers are
// in pcm_source.h.
#pragma once
#include <cstdint>
#include <memory>

#include "frame/arc.h"
#include "frame/critical_section.h"
#include "platform/audio/audio.h"
#include "platform/files/file.h"
#include "sound/pcm_convert.h"

struct OggVorbis_File;

// An Ogg Vorbis stream from a loose file or an archive member. Both are read
// through one view (a loose file is a view of the whole file) at a position
// of the source's own.
struct PcmSource {
  PcmSource();
  ~PcmSource();
  PcmSource(const PcmSource&) = delete;
  PcmSource& operator=(const PcmSource&) = delete;

  ArcStream m_Stream;  // empty while closed
  uint32_t m_nPos = 0;  // read position inside the view
  std::unique_ptr<OggVorbis_File> m_pVorbis;  // allocated once
  bool m_bOpen = false;  // m_pVorbis holds a stream
  PcmConvert m_Convert;  // the file's format to the channel's
  // Held by every Ogg operation: the main thread opens and closes while the
  // channel thread decodes.
  CCriticalSection m_cs;
};

// A RIFF WAVE file, loose or an archive member, read through its view.
// Touched by the channel thread while it plays and by the main thread only
// while the channel is stopped.
struct WaveSource {
  ArcStream m_Stream;  // empty while closed
  uint64_t m_nFileSize = 0;
  uint64_t m_nRiffEnd = 0;  // end of the RIFF chunk's content, inside the file
  plat::PcmFormat m_From;   // the file's rate and channels
  int m_nBits = 16;         // 8 (unsigned) or 16
  uint64_t m_nDataStart = 0;  // file offset of the first sample
  uint64_t m_nDataPos = 0;    // of the next byte to read
  uint64_t m_nLeft = 0;       // data bytes not yet read, whole frames
  PcmConvert m_Convert;
};
