// The application's forms and run state, shared by the form and the browser's loop.
#pragma once

#include "platform/FormList.h"

struct TApplicationState : TFormList {
  bool Running = false;  // the browser's loop is set up and the run has not ended
};

TApplicationState& ApplicationState();
