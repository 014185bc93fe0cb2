// The maze-capture command line: --ticks N [--keys SCRIPT] [--level N] [--state] --out FILE.png.
#include "tools/maze-capture/CaptureArgs.h"

#include <charconv>

#include "game/UGameOptions.h"
#include "game/UUsageError.h"

// Turns the argument words into a TCaptureArgs in one pass from left to right, throwing
// TUsageError at the first word that does not fit. Options may come in any order, so the two
// required ones are checked only after the loop. Nothing is printed here; the caller shows the
// message together with the usage text.
std::string CaptureUsage() {
  return "usage: maze-capture --ticks N [--keys SCRIPT] [--level " +
         LevelChoices(LastLevel(), "|") + "] [--state] --out FILE.png";
}

namespace {

int32_t ParseTicks(const std::string& Text) {
  int32_t Ticks = 0;
  const char* End = Text.data() + Text.size();
  const auto [Stop, Error] = std::from_chars(Text.data(), End, Ticks);
  // from_chars takes no leading blank or plus sign and reports overflow through Error; for "12x"
  // it stops at the x, so Stop != End refuses the tail.
  if (Text.empty() || Error != std::errc() || Stop != End || Ticks < 0)
    throw TUsageError("--ticks wants a whole number from 0 to 2147483647, not '" + Text + "'");
  return Ticks;
}

}  // namespace

TCaptureArgs ParseCaptureArgs(std::span<const std::string> Args) {
  TCaptureArgs Result;
  // Ticks needs its own flag, since 0 is both its default and a valid request.
  bool HaveTicks = false, HaveKeys = false, HaveLevel = false, HaveOut = false;
  for (size_t Index = 0; Index < Args.size(); ++Index) {
    const std::string& Option = Args[Index];
    const auto TakeValue = [&](bool& Seen) -> const std::string& {
      if (Seen) throw TUsageError(Option + " given twice");
      Seen = true;
      if (Index + 1 >= Args.size()) throw TUsageError(Option + " needs a value");
      // Moving Index here consumes the value, so the loop's own step lands on the next option.
      return Args[++Index];
    };
    if (Option == "--ticks") {
      Result.Ticks = ParseTicks(TakeValue(HaveTicks));
    } else if (Option == "--keys") {
      Result.Keys = TKeyScript::Parse(TakeValue(HaveKeys));
    } else if (Option == "--level") {
      Result.Level = ParseLevel(TakeValue(HaveLevel));
    } else if (Option == "--out") {
      Result.OutFile = TakeValue(HaveOut);
      if (Result.OutFile.empty()) throw TUsageError("--out needs a file name");
    } else if (Option == "--state") {
      if (Result.PrintState) throw TUsageError("--state given twice");
      Result.PrintState = true;
    } else {
      throw TUsageError("unknown argument '" + Option + "'");
    }
  }
  if (!HaveTicks) throw TUsageError("--ticks is missing");
  if (!HaveOut) throw TUsageError("--out is missing");
  return Result;
}
