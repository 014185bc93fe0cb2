// The application's forms and run state, shared by the form and the browser's loop.
#pragma once

#include <memory>
#include <vector>

class TForm;

struct TApplicationState {
  std::vector<std::unique_ptr<TForm>> Forms;  // in creation order
  TForm* MainForm = nullptr;
  bool Terminated = false;
  bool Running = false;  // the browser's loop is set up and the run has not ended
};

TApplicationState& ApplicationState();
