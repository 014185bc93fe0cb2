// What a form is made of in the browser: its canvas window and where it stands in its life.
#pragma once

#include <memory>

#include "platform/Forms.h"
#include "platform/web/WebCanvasWindow.h"

struct TForm::TImpl {
  std::unique_ptr<TWebCanvasWindow> Window;
  bool Shown = false;      // OnShow has been raised
  bool Closed = false;     // Close was called
  bool Destroyed = false;  // OnDestroy has been raised
};
