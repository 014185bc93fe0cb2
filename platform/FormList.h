// The forms an application holds, and what every platform's message loop does with them.
// The functions are templates so that they look into a form's implementation only where the
// platform's is known.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/Forms.h"

struct TFormList {
  std::vector<std::unique_ptr<TForm>> Forms;  // in creation order
  TForm* MainForm = nullptr;
  bool Terminated = false;
};

// The application's forms, on every platform; TApplication::AdoptForm (platform/FormList.cpp)
// adds to it. Never destroyed: forms left over when Run was never called may still be torn
// down during static destruction.
TFormList& ApplicationForms();

// The run ends once terminated, or when the main form is gone or closed.
template <typename TState>
bool IsRunOver(const TState& State) {
  return State.Terminated || State.MainForm == nullptr || State.MainForm->Impl().Closed;
}

// Raises OnDestroy and frees each form, the last created first, each window still there
// while its destroy event runs; the list is then ready for another run.
template <typename TState>
void DestroyAllForms(TState& State) {
  auto Forms = std::move(State.Forms);
  State.Forms.clear();
  while (!Forms.empty()) {
    // Deduced, so that the form's implementation is looked at only where it is known.
    auto Form = std::move(Forms.back());
    Forms.pop_back();
    if (!Form->Impl().Destroyed) {
      Form->Impl().Destroyed = true;
      if (Form->OnDestroy) Form->OnDestroy(Form.get());
    }
  }
  State.MainForm = nullptr;
  State.Terminated = false;
}
