// The face the layer's own drawing (the menu bar) writes with: a Japanese
// gothic found through fontconfig, rendered by FreeType into textures.
#pragma once
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class UiFont {
 public:
  UiFont();
  ~UiFont();
  UiFont(const UiFont&) = delete;
  UiFont& operator=(const UiFont&) = delete;

  // False when no face could be found or opened; the font then measures and
  // draws nothing, and the menu still works.
  bool Open(int pixelSize);
  bool IsOpen() const;
  const std::string& FilePath() const;

  int Measure(const std::string& utf8);
  int LineHeight() const;
  // White text with coverage as alpha, owned and cached by the font (tint it
  // with SDL_SetTextureColorMod); nullptr for an empty text or no face.
  SDL_Texture* Text(SDL_Renderer* renderer, const std::string& utf8, int* w, int* h);
  // Textures belong to a renderer: drop them before it goes (the destructor
  // leaves them to the renderer).
  void ForgetTextures();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_p;
};

}  // namespace plat
