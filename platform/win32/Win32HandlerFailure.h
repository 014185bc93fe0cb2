// The road a handler's exception takes out of the message loop, shared by the forms, the
// timers and the loop.
#pragma once

#include <exception>

// Keeps the handler's exception, to be rethrown once the message loop has returned (it may not
// unwind through the system's frames), and ends the loop.
void FailApplication(std::exception_ptr Failure);
