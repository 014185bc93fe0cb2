// The application's forms and the adoption of a created form, the same on every platform.
#include "platform/FormList.h"

TFormList& ApplicationForms() {
  static auto* Forms = new TFormList();
  return *Forms;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> Form) {
  if (!Form) return;
  TFormList& State = ApplicationForms();
  if (State.MainForm == nullptr) State.MainForm = Form.get();
  State.Forms.push_back(std::move(Form));
}
