// The two stream sources a channel plays: Ogg Vorbis (a loose file or an
// archive member, through libvorbisfile) and RIFF WAVE (loose files). Both
// give 16-bit PCM in the channel's own rate and channel count, converted when
// the file has another.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/audio/audio.h"

class CArc;
struct CSoundChannel;
struct PcmSource;
struct WaveSource;

// Ogg. Each works on the channel's decode buffer under the source's lock.
// 0 opened, -1 failed (a message for a stream that is not Ogg Vorbis).
int PcmOpen(CSoundChannel* channel, PcmSource* source, const char* pathOrMember);
// Decodes after the `start` bytes already held until one second of the
// channel's format is held or the stream ends; the bytes now held. When the
// caller `rewinds` at the end, what a rate conversion holds at the end stays
// held, to go on before the stream's start (a seamless loop).
uint32_t PcmRead(CSoundChannel* channel, PcmSource* source, uint32_t start, bool rewinds = false);
int PcmSeekTop(CSoundChannel* channel, PcmSource* source);  // 1, or 0 after a message
int PcmClose(CSoundChannel* channel, PcmSource* source);    // 1, or 0 after a message

// WAVE: HRESULT-style, 0 success, kWaveFail failure, never a message.
constexpr int32_t kWaveFail = static_cast<int32_t>(0x80004005u);
constexpr int32_t kWaveMissing = static_cast<int32_t>(0x80070002u);  // no such file or member
// A member of `arc`, read from the archive alone; a loose file when `arc` is
// null. kWaveFail for a file that is there but not a WAVE this reader plays.
int32_t WaveOpen(CArc* arc, const char* pathOrMember, WaveSource* source, const plat::PcmFormat& channelFormat);
int32_t WaveSeekData(WaveSource* source);  // to the first sample; also every loop rewind
// Channel-format bytes into destination[start, end); *count = start + bytes
// given (the data may end sooner). `rewinds` as for PcmRead.
int32_t WaveReadData(WaveSource* source, uint8_t* destination, uint32_t start, uint32_t end, uint32_t* count,
                     bool rewinds = false);
void WaveClose(WaveSource* source);
