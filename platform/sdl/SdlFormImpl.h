// What a form is made of over SDL: its window and where it stands in its life.
#pragma once

#include <memory>

#include "platform/Forms.h"
#include "platform/sdl/SdlWindow.h"

struct TForm::TImpl {
  std::unique_ptr<TSdlWindow> Window;
  bool Shown = false;      // OnShow has been raised
  bool Closed = false;     // Close was called or the close box pressed
  bool Destroyed = false;  // OnDestroy has been raised
};
