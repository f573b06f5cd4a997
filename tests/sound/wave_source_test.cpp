// The WAVE reader: the chunk walk, the formats it plays and those it refuses,
// sizes that do not match the file, conversion to the channel's format and the
// refill and loop of an effect channel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/pcm_source.h"
#include "sound/stream_records.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

constexpr plat::PcmFormat kEffect{22050, 2};
constexpr plat::PcmFormat kVoice{44100, 1};

class WaveSourceTest : public HeadlessTest {
 protected:
  void TearDown() override {
    WaveClose(&m_Wave);
    HeadlessTest::TearDown();
  }

  int32_t Open(const std::vector<uint8_t>& bytes, const plat::PcmFormat& to = kEffect) {
    const int32_t r = WaveOpen(nullptr, WriteFile("w.wav", bytes).c_str(), &m_Wave, to);
    return r != 0 ? r : WaveSeekData(&m_Wave);
  }

  // Reads into [start, end) of a buffer of guards; checks nothing else was written.
  std::vector<uint8_t> Read(uint32_t start, uint32_t end) {
    std::vector<uint8_t> buf(end + 64, 0xA5);
    uint32_t count = 0;
    EXPECT_EQ(WaveReadData(&m_Wave, buf.data(), start, end, &count), 0);
    EXPECT_GE(count, start);
    EXPECT_LE(count, end);
    for (size_t i = count; i < buf.size(); ++i)
      if (buf[i] != 0xA5) {
        ADD_FAILURE() << "byte " << i << " written after " << count;
        break;
      }
    return std::vector<uint8_t>(buf.begin() + start, buf.begin() + count);
  }

  std::vector<uint8_t> ReadAll(uint32_t half) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 100; ++i) {
      const std::vector<uint8_t> part = Read(0, half);
      all.insert(all.end(), part.begin(), part.end());
      if (part.size() < half) return all;
    }
    ADD_FAILURE() << "the data never ended";
    return all;
  }

  WaveSource m_Wave;
};

std::vector<uint8_t> Ramp(size_t bytes) {
  std::vector<uint8_t> out(bytes);
  for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(i * 13 + i / 256);
  return out;
}

int16_t SampleAt(const std::vector<uint8_t>& bytes, size_t i) {
  int16_t v;
  std::memcpy(&v, bytes.data() + 2 * i, 2);
  return v;
}

// An effect channel's refills of 100,000 bytes: 88,200 then 11,800; after the
// rewind the half goes on with the first 76,400 bytes, and the next refill
// from byte 76,400.
TEST_F(WaveSourceTest, EffectChannelRefillsAndLoops) {
  wave::Form s;
  s.data = Ramp(100000);
  ASSERT_EQ(Open(wave::Build(s)), 0);
  const std::vector<uint8_t> first = Read(0, 88200);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), s.data.begin()));
  const std::vector<uint8_t> second = Read(0, 88200);
  ASSERT_EQ(second.size(), 11800u);
  EXPECT_TRUE(std::equal(second.begin(), second.end(), s.data.begin() + 88200));
  ASSERT_EQ(WaveSeekData(&m_Wave), 0);
  const std::vector<uint8_t> rest = Read(11800, 88200);
  ASSERT_EQ(rest.size(), 76400u);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), s.data.begin()));
  const std::vector<uint8_t> next = Read(0, 88200);
  ASSERT_EQ(next.size(), 100000u - 76400u);
  EXPECT_TRUE(std::equal(next.begin(), next.end(), s.data.begin() + 76400));
}

struct Layout {
  const char* what;
  uint16_t channels, bits;
};

// 8 and 16 bits, mono and stereo, on a stereo channel of the same rate.
TEST_F(WaveSourceTest, SampleFormatsBecomeTheChannels) {
  const Layout cases[] = {{"16 stereo", 2, 16}, {"16 mono", 1, 16}, {"8 stereo", 2, 8}, {"8 mono", 1, 8}};
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.what);
    wave::Form s;
    s.channels = c.channels;
    s.bits = c.bits;
    s.data = Ramp(30000);
    ASSERT_EQ(Open(wave::Build(s)), 0);
    const std::vector<uint8_t> out = ReadAll(88200);
    const size_t frames = s.data.size() / (c.channels * c.bits / 8);
    ASSERT_EQ(out.size(), frames * 4);
    for (size_t k = 0; k < frames; ++k)
      for (int side = 0; side < 2; ++side) {
        const size_t i = k * c.channels + (c.channels == 2 ? side : 0);
        const int expected = c.bits == 16 ? SampleAt(s.data, i) : (s.data[i] - 128) * 256;
        ASSERT_EQ(SampleAt(out, k * 2 + side), expected) << "frame " << k;
      }
  }
}

// Chunks of odd size, with their pad bytes, before "fmt " and "data"; a
// format chunk with an extra size; an extensible header of PCM.
TEST_F(WaveSourceTest, ChunksAreWalkedWithTheirPadBytes) {
  wave::Form s;
  s.data = Ramp(5001 * 4);
  s.before = {{"LIST", std::vector<uint8_t>(5, 'x')}, {"fact", {1, 2, 3}}, {"junk", {}}};
  s.fmtTail = {0, 0};
  std::vector<uint8_t> bytes = wave::Build(s);
  ASSERT_EQ(Open(bytes), 0);
  EXPECT_EQ(ReadAll(88200), s.data);

  // "fmt " after a chunk of odd size too.
  std::vector<uint8_t> moved = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  wave::PutChunk(&moved, "bext", {9, 9, 9});
  moved.insert(moved.end(), bytes.begin() + 12, bytes.end());
  const uint32_t size = uint32_t(moved.size() - 8);
  std::memcpy(moved.data() + 4, &size, 4);
  ASSERT_EQ(Open(moved), 0);
  EXPECT_EQ(ReadAll(88200), s.data);

  wave::Form ext;
  ext.tag = 0xFFFE;
  ext.fmtTail = {22, 0, 16, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  ext.data = Ramp(4000);
  ASSERT_EQ(Open(wave::Build(ext)), 0);
  EXPECT_EQ(ReadAll(88200), ext.data);
}

// A data chunk declared longer than the file ends at the file's end; a
// partial frame at the end is dropped, so a loop stays frame-aligned.
TEST_F(WaveSourceTest, DataSizesAreHeldToTheFile) {
  wave::Form s;
  s.data = Ramp(1000);
  s.dataSize = 100000;
  ASSERT_EQ(Open(wave::Build(s)), 0);
  EXPECT_EQ(ReadAll(88200), s.data);

  s.data = Ramp(1003);
  s.dataSize.reset();
  ASSERT_EQ(Open(wave::Build(s)), 0);
  const std::vector<uint8_t> out = ReadAll(88200);
  EXPECT_EQ(out, std::vector<uint8_t>(s.data.begin(), s.data.begin() + 1000));
  ASSERT_EQ(WaveSeekData(&m_Wave), 0);
  const std::vector<uint8_t> again = Read(1000, 2000);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), s.data.begin()));
}

struct Refused {
  const char* what;
  wave::Form form;
};

// Files this reader cannot play fail to open (no message; the caller stays silent).
TEST_F(WaveSourceTest, FilesItCannotPlayAreRefused) {
  auto with = [](auto change) {
    wave::Form s;
    s.data = Ramp(400);
    change(&s);
    return s;
  };
  const Refused cases[] = {
      {"no fmt", with([](wave::Form* s) { s->withFmt = false; })},
      {"short fmt", with([](wave::Form* s) { s->fmtBytes = 14; })},
      {"float", with([](wave::Form* s) { s->tag = 3; s->bits = 32; s->fmtTail = {0, 0}; })},
      {"adpcm", with([](wave::Form* s) { s->tag = 2; s->bits = 4; s->fmtTail = {2, 0, 0xF4, 1}; })},
      {"codec without extra size", with([](wave::Form* s) { s->tag = 0x55; })},
      {"extra beyond the chunk", with([](wave::Form* s) { s->tag = 0xFFFE; s->fmtTail = {22, 0, 1}; })},
      {"extensible of float", with([](wave::Form* s) {
         s->tag = 0xFFFE;
         s->fmtTail = {22, 0, 16, 0, 3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
       })},
      {"rate 0", with([](wave::Form* s) { s->rate = 0; })},
      {"absurd rate", with([](wave::Form* s) { s->rate = 0xFFFFFFFF; })},
      {"no channels", with([](wave::Form* s) { s->channels = 0; })},
      {"six channels", with([](wave::Form* s) { s->channels = 6; })},
      {"24 bits", with([](wave::Form* s) { s->bits = 24; })},
      {"no data", with([](wave::Form* s) { s->withData = false; })},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Open(wave::Build(c.form)), kWaveFail);
  }
  std::vector<uint8_t> good = wave::Build(with([](wave::Form*) {}));
  for (const char* bad : {"RIFX", "RIFF"}) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data(), bad, 4);
    if (bad[3] == 'F') std::memcpy(bytes.data() + 8, "AVI ", 4);
    EXPECT_EQ(Open(bytes), kWaveFail) << bad;
  }
  EXPECT_EQ(Open({}), kWaveFail);
  EXPECT_EQ(WaveOpen(nullptr, PathOf("none.wav").c_str(), &m_Wave, kEffect), kWaveMissing);
  EXPECT_EQ(Platform().Boxes().size(), 0u);
}

// Another rate on a mono voice channel: a 22,050 Hz stereo file read in
// pieces that do not divide it comes out at twice the frames, never more than
// asked for, each frame the tone's mono mix at its own time.
TEST_F(WaveSourceTest, OtherRatesAreConvertedInPieces) {
  wave::Form s;
  s.rate = 22050;
  s.data = wave::Bytes16(PcmTone(2, 22050, 30000));
  ASSERT_EQ(Open(wave::Build(s), kVoice), 0);
  std::vector<uint8_t> out;
  for (;;) {
    const std::vector<uint8_t> part = Read(0, 1002);
    out.insert(out.end(), part.begin(), part.end());
    if (part.size() < 1002) break;
  }
  ASSERT_EQ(out.size(), 60000u * 2);
  const std::vector<int16_t> fine = PcmTone(2, 44100, 60000);
  int worst = 0;
  for (size_t k = 64; k + 64 < 60000; ++k)  // the ends ring a little
    worst = std::max(worst, std::abs(SampleAt(out, k) - (fine[2 * k] + fine[2 * k + 1]) / 2));
  EXPECT_LE(worst, 8);
}

// One sine of `hz` at `rate`, on every channel.
std::vector<int16_t> Sine(double hz, int rate, int channels, size_t frames, double amplitude) {
  std::vector<int16_t> out(frames * channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[i * channels + c] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate)));
  return out;
}

// The level of the left channel of interleaved stereo bytes, from frame
// `from` to `to`, in dB against a sine of `amplitude`.
double LevelDb(const std::vector<uint8_t>& stereo, size_t from, size_t to, double amplitude) {
  double square = 0;
  for (size_t k = from; k < to; ++k) square += double(SampleAt(stereo, 2 * k)) * SampleAt(stereo, 2 * k);
  return 10 * std::log10(square / double(to - from) / (amplitude * amplitude / 2) + 1e-30);
}

// Effects of 44.1 and 48 kHz on a 22,050 Hz channel: a tone above its
// 11,025 Hz limit is filtered out, not heard folded back below it (at -60 dB
// or lower); one below the limit keeps its level; either keeps the file's
// length, ceil(frames x 22,050 / rate).
TEST_F(WaveSourceTest, HighTonesAreFilteredNotFoldedBack) {
  struct Case {
    int rate, channels;
    double hz;
    bool heard;
  };
  const Case cases[] = {
      {44100, 2, 19000, false}, {44100, 2, 15000, false}, {44100, 1, 12000, false}, {48000, 2, 19000, false},
      {48000, 1, 13500, false}, {44100, 2, 1000, true},   {44100, 1, 9000, true},   {48000, 2, 5000, true},
  };
  constexpr double kAmplitude = 16000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.rate << " x " << c.channels);
    const size_t frames = size_t(c.rate) * 3 / 2 + 7;
    wave::Form s;
    s.rate = uint32_t(c.rate);
    s.channels = uint16_t(c.channels);
    s.data = wave::Bytes16(Sine(c.hz, c.rate, c.channels, frames, kAmplitude));
    ASSERT_EQ(Open(wave::Build(s), kEffect), 0);
    const std::vector<uint8_t> out = ReadAll(88200);
    const size_t made = out.size() / 4;
    EXPECT_EQ(made, (uint64_t(frames) * 22050 + c.rate - 1) / c.rate);
    const double level = LevelDb(out, 1000, made - 1000, kAmplitude);  // the ends ring a little
    if (c.heard) {
      EXPECT_NEAR(level, 0, 0.1);
    } else {
      EXPECT_LE(level, -60);
    }
  }
}

}  // namespace
