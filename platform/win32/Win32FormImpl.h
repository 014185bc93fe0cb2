// What a form is made of over Win32: its window and where it stands in its life.
#pragma once

#include "platform/Forms.h"

struct TForm::TImpl {
  HWND Window = nullptr;
  bool Shown = false;      // OnShow has been raised
  bool Closed = false;     // Close was called or the close box pressed
  bool Destroyed = false;  // OnDestroy has been raised
};
