// What the graphics layer reads of the application object besides the base:
// the display-mode wrapper, the stretch presenter and the rectangle collector.
#pragma once
#include "frame/app_frame.h"

class CDirectDraw;
class CD3DPresenter;
class CDrawRect;

class CAppGraphics : public CAppFrame {
 public:
  ~CAppGraphics() override;

  CDirectDraw* m_pDDraw = nullptr;
  CD3DPresenter* m_pPresenter = nullptr;  // full screen at desktop resolution only
  CDrawRect* m_pDrawRect = nullptr;

 protected:
  CAppGraphics();
};

CAppGraphics& AppGraphics();
