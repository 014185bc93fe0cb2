// Which of several places holds the tile sheet.
#include "game/UTileSheetLookup.h"

#include <cassert>
#include <filesystem>
#include <system_error>

std::string FindTileSheet(std::span<const std::string> Candidates) {
  assert(!Candidates.empty());
  for (const std::string& Candidate : Candidates) {
    std::error_code Error;
    // A dangling link counts as present too, so that it is reported rather than skipped.
    if (std::filesystem::symlink_status(Candidate, Error).type() !=
        std::filesystem::file_type::not_found && !Error)
      return Candidate;
  }
  return Candidates.front();
}
