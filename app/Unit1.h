// The main form: creates the game when first shown, ticks it on its timer, closes on Esc.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Forms.h"
#include "util/TickStats.h"

class TGameMain;

class TForm1 : public TForm {
public:
  TForm1();

  void FormShow(TObject* Sender);
  void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormDestroy(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  TTimer Timer1;

private:
  bool FShown = false;
  bool FFinished = false;
};

extern TForm1* Form1;
// Set once by the first show; null until then and when set-up failed.
extern std::unique_ptr<TGameMain> GameMain;
// Why the game could not start, one sentence; empty after a good start. The program entry
// reports it once the message loop has ended.
extern std::string StartupError;
// Each tick's timing, when the program entry asked for it; null otherwise.
extern std::unique_ptr<TTickStats> TickStats;
