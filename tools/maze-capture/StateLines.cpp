// The actors' state after a run, one line each: "index X Y Direction Frame".
#include "tools/maze-capture/StateLines.h"

#include <cstddef>
#include <sstream>

#include "world/UPlayer.h"
#include "world/UWorld.h"

std::string ActorStateLines() {
  std::ostringstream Lines;
  for (size_t Index = 0; Index < Players.size(); ++Index) {
    if (!Players[Index]) continue;
    const TPlayer& Player = *Players[Index];
    Lines << Index << ' ' << Player.X << ' ' << Player.Y << ' ' << Player.Direction << ' '
          << Player.Frame << '\n';
  }
  return Lines.str();
}
