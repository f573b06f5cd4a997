// imgpack's plain bitmaps read back by each loader they are for: bottom-up
// rows by every one; top-down rows one after another by the sprite loader
// and the gallery's picture decoder, padded to 4 bytes by the screens' bitmap
// loader and as a packed DIB; a top-down bitmap whose readers would take its
// rows differently is refused unless the reader is named.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/image/bitmap_loaders.h"
#include "graphics/image/frame_image.h"
#include "graphics/image/image_load.h"
#include "graphics/picture/buffer.h"
#include "graphics/scene/sprite.h"
#include "tests/support/headless_fixture.h"

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;
using Colours = std::vector<uint32_t>;  // 0xRRGGBB a pixel, top row first

enum class Reader { kSprites, kGallery, kScreens, kPackedDib };
const char* const kReaderNames[] = {"sprite loader", "gallery", "screens' loader", "packed DIB"};

uint32_t ColourAt(int x, int y) { return uint32_t(x * 50 + 10) << 16 | uint32_t(250 - y * 70) << 8 | uint32_t(x * 9 + y); }

uint32_t Bgr(const uint8_t* p) { return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }

class ImgpackRoundTripTest : public HeadlessTest {
 protected:
  // A w x h picture of its own colours, as a binary PPM.
  void WritePicture(int w, int h) {
    std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    m_Expected.clear();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = ColourAt(x, y);
        ppm += {char(c >> 16), char(c >> 8), char(c)};
        m_Expected.push_back(c);
      }
    WriteFile("pic.ppm", ppm);
    m_nW = w;
    m_nH = h;
  }

  // imgpack with these arguments, the picture and GRP/out.bmp; its exit status.
  int Pack(std::vector<std::string> args) {
    std::filesystem::remove(PathOf("GRP/out.bmp"));
    std::filesystem::create_directories(PathOf("GRP"));
    args.insert(args.begin(), QEL_IMGPACK);
    args.push_back(PathOf("pic.ppm"));
    args.push_back(PathOf("GRP/out.bmp"));
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid)
      return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // GRP/out.bmp through `reader`: its colours, or none when it was not read.
  Colours ReadBack(Reader reader) {
    Colours out;
    switch (reader) {
      case Reader::kSprites: {
        CSprite sprite{};
        LoadGraphic(&sprite, "out.bmp", 0, nullptr, 0, 0);
        if (sprite.m_nWidth == m_nW && sprite.m_nHeight == m_nH)
          for (int i = 0; i < m_nW * m_nH; ++i)
            out.push_back(sprite.m_nFormat == 8 ? Bgr(&sprite.m_pPalette[sprite.m_pPixels[i]].rgbBlue)
                                                 : Bgr(sprite.m_pPixels + i * 4));
        FreeSpritePictures(&sprite);
        break;
      }
      case Reader::kGallery: {
        CFrameImage image;
        if (DecodeFrameImage(&image, ReadFile("GRP/out.bmp")) == 1 && image.m_nKind == 24) out = ColoursOf(image.m_Buffer);
        break;
      }
      case Reader::kScreens: {
        CBuffer picture;
        if (picture.Create(CBuffer::kModeHeap, m_nW, m_nH) == CBuffer::kCreateOk &&
            LoadBitmapFile("out.bmp", &picture) == 1)
          out = ColoursOf(picture);
        picture.Destroy();
        break;
      }
      case Reader::kPackedDib: {
        const Bytes dib = ReadFile("GRP/out.bmp");
        CBuffer view;
        if (dib.size() < 12 || !view.AttachPackedDIB(dib.data(), dib.size())) break;
        int32_t storedHeight;
        std::memcpy(&storedHeight, dib.data() + 8, 4);
        for (int y = 0; y < view.Height(); ++y)
          for (int x = 0; x < view.Width(); ++x) {
            const uint8_t* p = view.Pixel(x, storedHeight > 0 ? view.Height() - 1 - y : y);
            out.push_back(view.m_nBytesPerPixel == 1 ? Bgr(dib.data() + 40 + *p * 4) : Bgr(p));
          }
        break;
      }
    }
    return out;
  }

  static Colours ColoursOf(const CBuffer& picture) {
    Colours out;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) out.push_back(Bgr(picture.Pixel(x, y)));
    return out;
  }

  Colours m_Expected;
  int m_nW = 0, m_nH = 0;
};

TEST_F(ImgpackRoundTripTest, EachLoaderReadsThePictureWrittenForIt) {
  struct Case {
    const char* what;
    int w;
    std::vector<std::string> options;
    std::vector<Reader> readers;
  };
  using R = Reader;
  // 5 pixels: rows of 15 or 5 bytes, which only a padded reader pads.
  const Case cases[] = {
      {"bottom-up", 5, {}, {R::kSprites, R::kGallery, R::kScreens}},
      {"bottom-up DIB", 5, {"--dib"}, {R::kPackedDib}},
      {"top-down for sprites", 5, {"--top-down=sprites"}, {R::kSprites, R::kGallery}},
      {"top-down for screens", 5, {"--top-down=screens"}, {R::kScreens}},
      {"top-down DIB", 5, {"--top-down", "--dib"}, {R::kPackedDib}},
      {"top-down DIB for screens", 5, {"--top-down=screens", "--dib"}, {R::kPackedDib}},
      // Rows of 12 or 4 bytes need no padding: one file for every reader.
      {"top-down of rows that need no padding", 4, {"--top-down"}, {R::kSprites, R::kGallery, R::kScreens}},
  };
  for (const char* form : {"--bmp24", "--bmp8"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form) + " " + c.what);
      WritePicture(c.w, 3);
      std::vector<std::string> args = c.options;
      args.insert(args.begin(), form);
      ASSERT_EQ(Pack(args), 0);
      for (Reader reader : c.readers) {
        SCOPED_TRACE(kReaderNames[int(reader)]);
        // The gallery shows no 8-bit picture.
        if (reader == R::kGallery && std::string(form) == "--bmp8") continue;
        EXPECT_EQ(ReadBack(reader), m_Expected);
      }
    }
  }
}

TEST_F(ImgpackRoundTripTest, TopDownRowsTheReadersTakeDifferentlyNeedTheReaderNamed) {
  WritePicture(5, 3);
  for (const char* form : {"--bmp24", "--bmp8"}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(Pack({form, "--top-down"}), 1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("GRP/out.bmp")));
    // A packed DIB's rows are read padded only.
    EXPECT_EQ(Pack({form, "--top-down=sprites", "--dib"}), 1);
    EXPECT_FALSE(std::filesystem::exists(PathOf("GRP/out.bmp")));
  }
}

}  // namespace
