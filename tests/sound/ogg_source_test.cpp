// The Ogg reader against plain ov_read of the same file: loose files and
// archive members, the member's bounds, the loop rewind, conversion of other
// rates and channel counts, and the messages of files it cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "frame/arc.h"
#include "sound/ogg_source_io.h"
#include "sound/pcm_source.h"
#include "sound/sound.h"
#include "tests/support/aos_writer.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/pcm_tone.h"

namespace {

constexpr plat::PcmFormat kMusic{44100, 2};
constexpr plat::PcmFormat kEffect{22050, 2};
constexpr plat::PcmFormat kVoice{44100, 1};
constexpr uint8_t kUntouched = 0xA5;

class OggSourceTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    m_pChannel = std::make_unique<CSoundChannel>();
  }
  void TearDown() override {
    PcmClose(m_pChannel.get(), &m_pChannel->m_Source);
    HeadlessTest::TearDown();
  }

  CSoundChannel* Channel(const plat::PcmFormat& format) {
    m_pChannel->m_Format = format;
    return m_pChannel.get();
  }

  // Reads one second after `start` bytes, checks nothing past the second was
  // written, and returns the bytes from `start` on.
  std::vector<uint8_t> ReadSecond(uint32_t start = 0) {
    CSoundChannel* ch = m_pChannel.get();
    const uint32_t second = ch->m_Format.BytesPerSecond();
    std::memset(ch->m_abDecode + start, kUntouched, kDecodeBufferSize - start);
    const uint32_t n = PcmRead(ch, &ch->m_Source, start);
    EXPECT_LE(n, second);
    EXPECT_GE(n, start);
    for (size_t i = std::max(n, start); i < kDecodeBufferSize; ++i)
      if (ch->m_abDecode[i] != kUntouched) {
        ADD_FAILURE() << "byte " << i << " written after " << n;
        break;
      }
    return std::vector<uint8_t>(ch->m_abDecode + start, ch->m_abDecode + std::max(n, start));
  }

  // Every second until the stream ends; each but the last is whole.
  std::vector<uint8_t> ReadAll() {
    const uint32_t second = m_pChannel->m_Format.BytesPerSecond();
    std::vector<uint8_t> all;
    for (int i = 0; i < 100; ++i) {
      const std::vector<uint8_t> part = ReadSecond();
      all.insert(all.end(), part.begin(), part.end());
      if (part.size() < second) return all;
    }
    ADD_FAILURE() << "the stream never ended";
    return all;
  }

  // Refused at the open: -1 after the open message, the loose file not left open.
  void ExpectOpenRefused(const std::vector<uint8_t>& bytes) {
    CSoundChannel* ch = Channel(kMusic);
    Platform().ExpectBox(IDOK);
    EXPECT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("bad.ogg", bytes).c_str()), -1);
    EXPECT_EQ(ch->m_Source.m_Stream.file, nullptr);
    ASSERT_FALSE(Platform().Boxes().empty());
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"PCMデータのオープンに失敗しました。"));
    EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"エラー"));
  }

  std::unique_ptr<CSoundChannel> m_pChannel;
};

std::vector<uint8_t> ToneOgg(int channels, int rate, double seconds) {
  return EncodeOgg(PcmTone(channels, rate, size_t(rate * seconds)), channels, rate);
}

OggPcm Reference(const std::vector<uint8_t>& file) {
  OggPcm pcm;
  EXPECT_TRUE(DecodeOgg(file, &pcm));
  return pcm;
}

// The offset of the first page past the headers (the first with a granule
// position), so that damage there leaves the stream openable.
size_t FirstAudioPage(const std::vector<uint8_t>& file) {
  for (size_t at = 0; at + 27 <= file.size(); ++at) {
    if (std::memcmp(file.data() + at, "OggS", 4) != 0) continue;
    uint64_t granule;
    std::memcpy(&granule, file.data() + at + 6, 8);
    if (granule != 0) return at;
  }
  return file.size();
}

// The Ogg page checksum: polynomial 0x04c11db7, not reflected, from 0.
uint32_t OggCrc(const uint8_t* data, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

// `file` with the first codeword length of its setup header's first codebook
// one off and that page's checksum made right again: the headers still
// parse, but the codebook's lengths make no whole Huffman tree.
std::vector<uint8_t> WithBrokenCodebook(std::vector<uint8_t> file) {
  static constexpr char kSetup[] = "\x05vorbis";
  for (size_t page = 0; page + 27 <= file.size();) {
    const size_t segments = file[page + 26];
    const size_t body = page + 27 + segments;
    size_t end = body;
    for (size_t i = 0; i < segments; ++i) end += file[page + 27 + i];
    if (end > file.size()) break;
    const auto setup = std::search(file.begin() + body, file.begin() + end, kSetup, kSetup + 7);
    if (file.begin() + end - setup > 16) {
      // The packet's type and name, the book count, then the first book's
      // sync, dimensions and entries; the next byte's low bits flag an
      // ordered and a sparse list, and with neither the first 5-bit length
      // follows them.
      uint8_t& lengths = setup[16];
      EXPECT_EQ(lengths & 3, 0) << "the first codebook's lengths are not a plain list";
      lengths ^= 1 << 2;
      std::fill_n(file.begin() + page + 22, 4, 0);
      const uint32_t crc = OggCrc(file.data() + page, end - page);
      for (int i = 0; i < 4; ++i) file[page + 22 + i] = uint8_t(crc >> (8 * i));
      return file;
    }
    page = end;
  }
  ADD_FAILURE() << "no setup header";
  return file;
}

int16_t SampleAt(const std::vector<uint8_t>& bytes, size_t i) {
  int16_t v;
  std::memcpy(&v, bytes.data() + 2 * i, 2);
  return v;
}

TEST_F(OggSourceTest, LooseFileInTheChannelsFormatGivesOvReadsBytes) {
  const std::vector<uint8_t> file = ToneOgg(2, 44100, 2.5);
  CSoundChannel* ch = Channel(kMusic);
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("m.ogg", file).c_str()), 0);
  EXPECT_EQ(ReadAll(), Reference(file).bytes);
  // At the end every further read holds nothing.
  EXPECT_EQ(ReadSecond().size(), 0u);
  EXPECT_EQ(PcmClose(ch, &ch->m_Source), 1);
}

// The member sits between others; decoding reads only its own bytes, from the
// archive's file at positions of its own.
TEST_F(OggSourceTest, ArchiveMemberGivesOvReadsBytes) {
  const std::vector<uint8_t> file = ToneOgg(1, 44100, 1.4);
  std::vector<uint8_t> archive;
  ASSERT_TRUE(aos::BuildArchive("SE.AOS", {{"a.ogg", ToneOgg(1, 44100, 0.3)}, {"v.ogg", file},
                                           {"z.bin", std::vector<uint8_t>(5000, 0x4F)}}, &archive));
  CArc arc;
  ASSERT_EQ(arc.Open(WriteFile("SE.AOS", archive), 0), 1);
  CSoundChannel* ch = Channel(kVoice);
  ch->m_pArc = &arc;
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, "a.ogg"), 0);
  ReadSecond();
  // Opened again without a close, the first stream goes and the archive stays.
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, "V.OGG"), 0);
  EXPECT_EQ(ch->m_pArc, &arc);
  arc.SeekMember("a.ogg");  // another view of the archive meanwhile
  EXPECT_EQ(ReadAll(), Reference(file).bytes);
  EXPECT_EQ(PcmClose(ch, &ch->m_Source), 1);
  // Closed, the next loose file on the channel is opened as a file.
  EXPECT_EQ(ch->m_pArc, nullptr);
  EXPECT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("l.ogg", file).c_str()), 0);
}

TEST_F(OggSourceTest, MissingFilesFailWithoutMessage) {
  CSoundChannel* ch = Channel(kMusic);
  EXPECT_EQ(PcmOpen(ch, &ch->m_Source, PathOf("none.ogg").c_str()), -1);
  std::vector<uint8_t> archive;
  ASSERT_TRUE(aos::BuildArchive("BGM.AOS", {{"a.ogg", ToneOgg(2, 44100, 0.2)}}, &archive));
  CArc arc;
  ASSERT_EQ(arc.Open(WriteFile("BGM.AOS", archive), 0), 1);
  ch->m_pArc = &arc;
  EXPECT_EQ(PcmOpen(ch, &ch->m_Source, "b.ogg"), -1);
  EXPECT_EQ(Platform().Boxes().size(), 0u);
}

// Not Ogg Vorbis, or cut before its headers end: the open message, and the
// loose file is not left open.
TEST_F(OggSourceTest, StreamThatIsNotVorbisIsReportedAndReleased) {
  const std::vector<uint8_t> good = ToneOgg(2, 44100, 0.5);
  const std::vector<std::vector<uint8_t>> bad = {std::vector<uint8_t>(3000, 0x33),
                                                 std::vector<uint8_t>(good.begin(), good.begin() + 60), {}};
  for (const std::vector<uint8_t>& bytes : bad) ExpectOpenRefused(bytes);
}

// Headers that parse but make no decoder (a codebook that is no Huffman
// tree), alone or as a chained stream's second link: refused at the open,
// before a decode tries the decoder and then its emptied codebooks.
TEST_F(OggSourceTest, CodebookThatIsNoHuffmanTreeIsRefusedAtOpen) {
  const std::vector<uint8_t> broken = WithBrokenCodebook(ToneOgg(2, 44100, 0.5));
  std::vector<uint8_t> chained = EncodeOgg(PcmTone(2, 44100, 22050), 2, 44100, 2);
  chained.insert(chained.end(), broken.begin(), broken.end());
  for (const std::vector<uint8_t>& bytes : {broken, chained}) ExpectOpenRefused(bytes);
}

// Damaged audio pages: decoding goes on or stops, within the second, never
// past the buffer.
TEST_F(OggSourceTest, DamagedPagesNeverOverrun) {
  const std::vector<uint8_t> good = ToneOgg(2, 44100, 2.0);
  const size_t audio = FirstAudioPage(good);
  ASSERT_LT(audio, good.size() / 2);
  CSoundChannel* ch = Channel(kMusic);
  for (size_t cut : {good.size() / 2, good.size() - 7}) {
    std::vector<uint8_t> bytes(good.begin(), good.begin() + cut);
    for (size_t i = audio + 100; i < bytes.size(); i += 997) bytes[i] ^= 0x5A;
    ASSERT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("d.ogg", bytes).c_str()), 0);
    ReadAll();
    EXPECT_EQ(PcmClose(ch, &ch->m_Source), 1);
  }
}

// One damaged page in the middle is a hole: the stream goes on after it to
// its end (it neither ends there nor, looping, rewinds there).
TEST_F(OggSourceTest, DamagedPageIsPassedOver) {
  const std::vector<uint8_t> good = ToneOgg(2, 22050, 6.0);
  const OggPcm ref = Reference(good);
  size_t page = 0;
  for (size_t at = good.size() * 9 / 20; at + 4 <= good.size() && page == 0; ++at)
    if (std::memcmp(good.data() + at, "OggS", 4) == 0) page = at;
  ASSERT_NE(page, 0u);
  std::vector<uint8_t> bytes = good;
  bytes[page + 60] ^= 0x5A;  // inside the page's body: its checksum fails
  CSoundChannel* ch = Channel(kEffect);
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("hole.ogg", bytes).c_str()), 0);
  const std::vector<uint8_t> out = ReadAll();
  EXPECT_GT(out.size(), ref.bytes.size() * 2 / 3);  // the page held about a second
  EXPECT_LE(out.size(), ref.bytes.size());
  // What follows the hole is the stream's own end.
  ASSERT_GT(out.size(), 4000u);
  EXPECT_TRUE(std::equal(out.end() - 4000, out.end(), ref.bytes.end() - 4000));
  EXPECT_EQ(Platform().Boxes().size(), 0u);
}

// A looping channel rewinds and fills the rest of the half from the start.
TEST_F(OggSourceTest, RewindThenReadingOnFromByteC) {
  const std::vector<uint8_t> file = ToneOgg(2, 22050, 1.3);
  const std::vector<uint8_t> ref = Reference(file).bytes;
  CSoundChannel* ch = Channel(kEffect);
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("loop.ogg", file).c_str()), 0);
  ReadSecond();
  const std::vector<uint8_t> tail = ReadSecond();
  const uint32_t c = uint32_t(tail.size());
  ASSERT_EQ(c, ref.size() - 88200);
  ASSERT_EQ(PcmSeekTop(ch, &ch->m_Source), 1);
  const std::vector<uint8_t> after = ReadSecond(c);
  ASSERT_EQ(after.size(), 88200 - c);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), ref.begin()));
  // And the following refill goes on from there.
  const std::vector<uint8_t> next = ReadSecond();
  EXPECT_TRUE(std::equal(next.begin(), next.end(), ref.begin() + after.size()));
}

struct Conversion {
  int channels, rate;
  plat::PcmFormat to;
  double seconds;
};

// Files of another format come out in the channel's: one second per read at
// most, nothing past it, and as long as the file.
TEST_F(OggSourceTest, OtherFormatsAreConvertedWithoutOverrun) {
  const Conversion cases[] = {
      {6, 48000, kMusic, 2.2}, {6, 48000, kVoice, 1.1}, {1, 11025, kMusic, 1.6}, {1, 11025, kEffect, 1.2},
      {2, 44100, kEffect, 1.5}, {2, 44100, kVoice, 1.2}, {1, 22050, kEffect, 1.1}, {8, 8000, kMusic, 0.7},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " x " << c.rate << " to " << c.to.channels << " x " << c.to.rate);
    const std::vector<uint8_t> file = ToneOgg(c.channels, c.rate, c.seconds);
    const OggPcm ref = Reference(file);
    CSoundChannel* ch = Channel(c.to);
    ASSERT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("c.ogg", file).c_str()), 0);
    const std::vector<uint8_t> out = ReadAll();
    const double inFrames = double(ref.bytes.size()) / (2 * c.channels);
    const double outFrames = double(out.size()) / c.to.BlockAlign();
    EXPECT_NEAR(outFrames, inFrames * c.to.rate / c.rate, 1.0);
    EXPECT_EQ(out.size() % c.to.BlockAlign(), 0u);
    EXPECT_EQ(PcmClose(ch, &ch->m_Source), 1);
  }
}

// 11,025 Hz mono on an effect channel: twice the frames, both sides alike,
// and the tone smooth through every read's end: each input frame comes out
// as it was and each new frame between two lies near their middle (the tone
// bends little in half a frame).
TEST_F(OggSourceTest, RateConversionIsSmoothAcrossReads) {
  const std::vector<uint8_t> file = ToneOgg(1, 11025, 2.3);
  const std::vector<uint8_t> ref = Reference(file).bytes;
  CSoundChannel* ch = Channel(kEffect);
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, WriteFile("u.ogg", file).c_str()), 0);
  const std::vector<uint8_t> out = ReadAll();
  const size_t inFrames = ref.size() / 2;
  ASSERT_EQ(out.size() / 4, inFrames * 2);
  int worstKept = 0, worstBetween = 0;
  for (size_t k = 0; k < out.size() / 4; ++k) {
    ASSERT_EQ(SampleAt(out, 2 * k), SampleAt(out, 2 * k + 1)) << "frame " << k;
    const size_t i = k / 2;
    if (i < 32 || i + 32 >= inFrames) continue;  // the ends ring a little
    const int a = SampleAt(ref, i), b = SampleAt(ref, i + 1);
    const int v = SampleAt(out, 2 * k);
    if (k % 2 == 0) worstKept = std::max(worstKept, std::abs(v - a));
    else worstBetween = std::max(worstBetween, std::abs(v - (a + b) / 2));
  }
  EXPECT_LE(worstKept, 4);
  EXPECT_LE(worstBetween, 32);
}

// The channel thread decodes and rewinds while the main thread closes and
// reopens the source: the source's lock keeps each call whole.
TEST_F(OggSourceTest, DecodingRacesOpenAndClose) {
  const std::string path = WriteFile("r.ogg", ToneOgg(2, 22050, 0.6));
  CSoundChannel* ch = Channel(kEffect);
  ASSERT_EQ(PcmOpen(ch, &ch->m_Source, path.c_str()), 0);
  std::atomic<bool> stop{false};
  std::thread refill([&] {
    while (!stop.load()) {
      if (PcmRead(ch, &ch->m_Source, 0) < 88200) PcmSeekTop(ch, &ch->m_Source);
    }
  });
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(PcmClose(ch, &ch->m_Source), 1);
    EXPECT_EQ(PcmOpen(ch, &ch->m_Source, path.c_str()), 0);
  }
  stop.store(true);
  refill.join();
}

// The view's bounds, for reads and seeks, as vorbisfile's callbacks.
TEST_F(OggSourceTest, MemberCallbacksStayInsideTheMember) {
  std::vector<uint8_t> member(1000);
  for (size_t i = 0; i < member.size(); ++i) member[i] = uint8_t(i * 7);
  std::vector<uint8_t> archive;
  ASSERT_TRUE(aos::BuildArchive("X.AOS", {{"m", member}, {"after", std::vector<uint8_t>(300, 0xEE)}}, &archive));
  CArc arc;
  ASSERT_EQ(arc.Open(WriteFile("X.AOS", archive), 0), 1);
  PcmSource s;
  s.m_Stream = *arc.SeekMember("m");

  uint8_t buf[64];
  EXPECT_EQ(PcmArcSeek(&s, 0, SEEK_END), 0);
  EXPECT_EQ(PcmArcTell(&s), 1000);
  EXPECT_EQ(PcmArcSeek(&s, -10, SEEK_END), 0);
  EXPECT_EQ(PcmArcRead(buf, 1, sizeof buf, &s), 10u);  // up to the member's end
  EXPECT_EQ(buf[9], uint8_t(999 * 7));
  EXPECT_EQ(PcmArcRead(buf, 1, sizeof buf, &s), 0u);  // then its end
  EXPECT_EQ(PcmArcTell(&s), 1000);
  // Whole items only.
  EXPECT_EQ(PcmArcSeek(&s, 990, SEEK_SET), 0);
  EXPECT_EQ(PcmArcRead(buf, 4, 16, &s), 2u);
  EXPECT_EQ(PcmArcTell(&s), 998);
  // Past the end reads nothing (no wrapped size left).
  EXPECT_EQ(PcmArcSeek(&s, 500, SEEK_CUR), 0);
  EXPECT_EQ(PcmArcRead(buf, 1, sizeof buf, &s), 0u);
  // Offsets keep all 64 bits: 4 GiB + 5 is not 5.
  EXPECT_EQ(PcmArcSeek(&s, (int64_t{1} << 32) + 5, SEEK_SET), -1);
  EXPECT_EQ(PcmArcSeek(&s, -1, SEEK_SET), -1);
  EXPECT_EQ(PcmArcSeek(&s, 0, 7), -1);
  EXPECT_EQ(PcmArcTell(&s), 1498);
  EXPECT_EQ(PcmArcSeek(&s, 3, SEEK_SET), 0);
  EXPECT_EQ(PcmArcRead(buf, 1, 2, &s), 2u);
  EXPECT_EQ(buf[0], 21);
  EXPECT_EQ(PcmArcClose(&s), 0);
}

}  // namespace
