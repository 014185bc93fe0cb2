// The main form: creates the game when first shown, ticks it on its timer, closes on Esc.
#include "app/Unit1.h"

#include <chrono>

#include "game/UBuiltInTileSheet.h"
#include "game/UGameMain.h"
#include "game/USetupError.h"
#include "game/UTileSheetLookup.h"
#include "game/UWindowIcon.h"
#include "platform/GameFrame.h"

TForm1* Form1 = nullptr;
TGameOptions GameOptions;
std::unique_ptr<TGameMain> GameMain;
std::string StartupError;
std::unique_ptr<TTickStats> TickStats;

namespace {
constexpr int32_t GameBitsPerPixel = 16;
constexpr bool GameFullscreen = false;
constexpr uint16_t EscapeKey = 27;

uint64_t NowUs() {
  const auto Since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Since).count());
}
}  // namespace

TForm1::TForm1() : Timer1(this) {
  SetBounds(436, 308, 319, 200);
  SetCaption("Form1");
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnKeyUp = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    FormKeyUp(Sender, Key, Shift);
  };
  OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
  Timer1.Interval = 10;
  Timer1.Enabled = true;
  Timer1.OnTimer = [this](TObject* Sender) { Timer1Timer(Sender); };
}

void TForm1::FormShow(TObject*) {
  // Only the first show sets the game up: showing the window again must not start a second
  // device on it.
  if (FShown) return;
  FShown = true;
  auto Game = std::make_unique<TGameMain>();
  Game->Level = GameOptions.Level;
  // Started from a menu, any other folder or alone out of a zip, the game still finds its
  // art: beside its executable, in the installed share/maze/, or the sheet built into it.
  Game->TileSheetPaths = TileSheetPlaces(Application.ProgramFolder());
  Game->BuiltInTileSheet = BuiltInTileSheet();
  try {
    Game->Setup(Handle(), GameFrameWidth, GameFrameHeight, GameBitsPerPixel, GameFullscreen);
  } catch (const TSetupError& Error) {
    StartupError = Error.what();
    Close();
    return;
  }
  // Cut from the sheet the game loaded: its player's figure becomes the window's icon.
  SetIcon(Game->WindowIcon, WindowIconSize, WindowIconSize);
  GameMain = std::move(Game);
}

void TForm1::FormKeyUp(TObject*, uint16_t& Key, TShiftState) {
  if (Key == EscapeKey) Close();
}

void TForm1::FormDestroy(TObject*) {
  if (!GameMain || FFinished) return;
  FFinished = true;
  GameMain->Finish();
}

void TForm1::Timer1Timer(TObject*) {
  // A tick can only find no game if the timer fired before the first show or after a
  // failed start; a finished game has no device to draw with.
  if (!GameMain || FFinished) return;
  if (!TickStats) {
    GameMain->Tick();
    return;
  }
  const uint64_t Began = NowUs();
  GameMain->Tick();
  TickStats->Record(Began, NowUs());
}
