// The application's forms and run state, shared by the forms, the timers and the loop.
#pragma once

#include <exception>

#include "platform/FormList.h"

struct TApplicationState : TFormList {
  // An exception from a handler, kept until the message loop returns: it may not unwind
  // through the system's frames.
  std::exception_ptr Failure;
};

TApplicationState& ApplicationState();
// Stores the handler's exception and ends the message loop.
void FailApplication(std::exception_ptr Failure);
