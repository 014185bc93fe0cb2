// Which of several places holds the tile sheet.
#include "game/UTileSheetLookup.h"

#include <cassert>
#include <filesystem>
#include <system_error>

std::string FindTileSheet(std::span<const std::string> Candidates) {
  assert(!Candidates.empty());
  for (const std::string& Candidate : Candidates) {
    std::error_code Error;
    // A link to nothing is missing, as it is to the loader. A place that cannot even be
    // looked at (a folder without search permission) counts as there: the loader then says
    // why it cannot read it.
    if (std::filesystem::status(Candidate, Error).type() != std::filesystem::file_type::not_found)
      return Candidate;
  }
  return Candidates.front();
}
