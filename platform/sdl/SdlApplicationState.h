// The application's forms and run state, shared by the form and the message loop.
#pragma once

#include "platform/FormList.h"

struct TApplicationState : TFormList {};

TApplicationState& ApplicationState();
