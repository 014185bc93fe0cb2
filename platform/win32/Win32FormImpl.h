// What a form is made of over Win32: its window and where it stands in its life.
#pragma once

#include <memory>

#include "platform/Forms.h"

struct TForm::TImpl {
  struct TIconDeleter {
    void operator()(HICON__* Icon) const { DestroyIcon(Icon); }
  };

  HWND Window = nullptr;
  // The window's icon, freed after the window (the form's destructor destroys the window).
  std::unique_ptr<HICON__, TIconDeleter> Icon;
  bool Shown = false;      // OnShow has been raised
  bool Closed = false;     // Close was called or the close box pressed
  bool Destroyed = false;  // OnDestroy has been raised
  bool Fullscreen = false;
  // Where and how the window stood before full screen, to go back to.
  WINDOWPLACEMENT Placement{};
  LONG_PTR WindowedStyle = 0;
};
