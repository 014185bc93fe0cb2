// The application's forms and run state, shared by the form and the message loop.
#pragma once

#include <memory>
#include <vector>

class TForm;

struct TApplicationState {
  std::vector<std::unique_ptr<TForm>> Forms;  // in creation order
  TForm* MainForm = nullptr;
  bool Terminated = false;
};

TApplicationState& ApplicationState();
