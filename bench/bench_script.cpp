// Unpacking a picture-sized Huffman block against zlib's inflate of the same
// bytes, and loading a script of the largest size the loader takes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/bench_game_folder.h"
#include "bench/bench_picture.h"
#include "graphics/image/huffman.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/text/sjis.h"
#include "scenario/script/script_file.h"
#include "tests/support/huff_encoder.h"

namespace {

// The picture is packed once with the test encoder outside the timed loop, so each iteration times
// only HuffDecode into a buffer of the picture's size; the output is compared with the source once
// after the loop, and a mismatch marks the whole run as failed.
void BM_HuffDecodePicture(benchmark::State& state) {
  const std::vector<uint8_t>& px = BenchPicture();
  const std::vector<uint8_t> packed = huff::Encode(px);
  std::vector<uint8_t> out(px.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(HuffDecode(packed.data(), packed.size(), out.data(), out.size()));
    benchmark::ClobberMemory();
  }
  if (out != px) state.SkipWithError("HuffDecode gave other bytes");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(px.size()));
  // The packed size as a percent of the raw size; for example 300,000 packed bytes of 2,400,000
  // raw read as 12.5.
  state.counters["packed%"] = 100.0 * double(packed.size()) / double(px.size());
}
BENCHMARK(BM_HuffDecodePicture)->Unit(benchmark::kMillisecond);

void BM_InflatePicture(benchmark::State& state) {
  const std::vector<uint8_t>& px = BenchPicture();
  // compressBound gives deflate's worst-case output size, so compress2 cannot run out of room;
  // packedLen goes in as that capacity and comes back as the real length.
  std::vector<uint8_t> packed(compressBound(uLong(px.size())));
  uLongf packedLen = uLongf(packed.size());
  if (compress2(packed.data(), &packedLen, px.data(), uLong(px.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    state.SkipWithError("deflate failed");
    return;
  }
  std::vector<uint8_t> out(px.size());
  for (auto _ : state) {
    // Reset on every pass, because uncompress replaces it with the count it wrote.
    uLongf outLen = uLongf(out.size());
    benchmark::DoNotOptimize(uncompress(out.data(), &outLen, packed.data(), packedLen));
    benchmark::ClobberMemory();
  }
  if (out != px) state.SkipWithError("inflate gave other bytes");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(px.size()));
  state.counters["packed%"] = 100.0 * double(packedLen) / double(px.size());
}
BENCHMARK(BM_InflatePicture)->Unit(benchmark::kMillisecond);

// A script just under 4 MiB: sections with sub labels, speaker lines that
// join, statements, choices, comments and a macro per section.
std::string BigScript() {
  const std::string name = plat::Utf8ToSjis("[名前]");
  const std::string line1 = plat::Utf8ToSjis("「今日はいい天気ですね。\\cV0001");
  const std::string line2 = plat::Utf8ToSjis("どこかへ出かけましょうか」");
  const std::string choice = plat::Utf8ToSjis("/海へ行く\r\n/山へ行く\r\n//\r\n");
  std::string s = "::START\r\n";
  // The loop adds blocks only while the text is under this limit, so the 1024-byte margin leaves
  // room for the block that crosses it and for the closing label.
  const size_t limit = kScriptTextSize - 1024;
  for (int section = 0; s.size() < limit; ++section) {
    std::string id = std::to_string(section);
    s += "::S" + id + "\r\n";
    s += "^macro(\"m" + id + "\")\r\n  bg(\"bg01\", 1)\r\n^endm\r\n";
    // The size is checked here too, so the last section can stop partway through its 40 sub
    // labels.
    for (int i = 0; i < 40 && s.size() < limit; ++i) {
      s += ":sub" + std::to_string(i) + "\r\n";
      s += "# a note for the author\r\n";
      s += "$flag = \"value " + std::to_string(i) + "\"\r\n";
      s += "ch( 1, \"chara01\", 320, 0 )  # stand\r\n";
      s += name + line1 + "\r\n" + line2 + "\r\n";
      // With i from 0 to 39, a choice follows sub labels 0, 8, 16, 24 and 32: five in each full
      // section.
      if (i % 8 == 0) s += choice;
      s += "\r\n";
    }
  }
  return s + "::END\r\n";
}

void BM_LoadScript4MiB(benchmark::State& state) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  BenchGameFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    plat::Set(nullptr);
    return;
  }
  const std::string text = BigScript();
  // The file is written once; each iteration loads the same file again.
  folder.Write("txt/big.TXT", text);
  for (auto _ : state) {
    if (LoadScript("big") != 1) state.SkipWithError("load failed");
  }
  if (!platform.Boxes().empty()) state.SkipWithError("the script was refused");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  // Frees what the last load kept; the platform is unset afterwards so the global does not point
  // at the local about to be destroyed.
  FreeScriptData();
  plat::Set(nullptr);
}
BENCHMARK(BM_LoadScript4MiB)->Unit(benchmark::kMillisecond);

}  // namespace
