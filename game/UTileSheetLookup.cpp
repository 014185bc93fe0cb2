// Which of several places holds the tile sheet.
#include "game/UTileSheetLookup.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr char SheetName[] = "tiles.bmp";
// The installed data folder seen from the installed program's folder, as CMake's install
// directories place them (set by game/CMakeLists.txt; the Debian package's /usr/games lies
// as deep as bin/).
constexpr char DataFromProgram[] = MAZE_DATA_FROM_PROGRAM;
}  // namespace

std::vector<std::string> TileSheetPlaces(const std::string& ProgramFolder) {
  std::vector<std::string> Places{std::string("./") + SheetName};
  if (ProgramFolder.empty()) return Places;
  Places.push_back(ProgramFolder + SheetName);
  Places.push_back(ProgramFolder + DataFromProgram + "/" + SheetName);
  return Places;
}

std::optional<std::string> FindTileSheet(std::span<const std::string> Candidates) {
  for (const std::string& Candidate : Candidates) {
    std::error_code Error;
    // A link to nothing is missing, as it is to the loader. A place that cannot even be
    // looked at (a folder without search permission) counts as there: the loader then says
    // why it cannot read it.
    if (std::filesystem::status(Candidate, Error).type() != std::filesystem::file_type::not_found)
      return Candidate;
  }
  return std::nullopt;
}
