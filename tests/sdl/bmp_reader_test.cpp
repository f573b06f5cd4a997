// Our 24-bit BMP reading against SDL's own reader: a bottom-up file whose
// rows carry padding decodes to the same pixels, top row first.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/image/image_decode.h"
#include "tools/imgwrite/image_writer.h"

namespace {

TEST(BmpReader, A24BitBottomUpFileReadsAsSdlReadsIt) {
  imgw::Picture picture;
  picture.w = 5;  // rows of 15 bytes padded to 16
  picture.h = 3;
  for (int i = 0; i < picture.w * picture.h; ++i) {
    const uint8_t v = static_cast<uint8_t>(i * 17);
    picture.bgra.insert(picture.bgra.end(), {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(i), 255});
  }
  const imgw::Bytes file = imgw::WriteBmp24(picture, true);

  SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  // ARGB8888 lies in memory as B, G, R, A on this machine, as our pixels do.
  SDL_Surface* sdl = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(sdl, nullptr);

  CSpriteHead old{};
  DecodedPicture ours;
  ASSERT_EQ(DecodePicture(file.data(), file.size(), DecodeOptions{}, old, &ours), DecodeResult::kOk);
  ASSERT_EQ(ours.format, 24);
  ASSERT_EQ(ours.w, sdl->w);
  ASSERT_EQ(ours.h, sdl->h);
  for (int y = 0; y < sdl->h; ++y) {
    const uint8_t* theirs = static_cast<const uint8_t*>(sdl->pixels) + y * sdl->pitch;
    EXPECT_EQ(std::memcmp(ours.pixels + y * ours.w * 4, theirs, static_cast<size_t>(ours.w) * 4), 0) << "row " << y;
  }
  SDL_FreeSurface(sdl);
}

}  // namespace
