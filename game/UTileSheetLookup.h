// Which of several places holds the tile sheet: the working directory first, then where an
// installed game keeps its data.
#pragma once

#include <span>
#include <string>

// The first candidate that exists, whatever it is: a file that exists but cannot be read
// is the loader's error to report, not a reason to look further. A link to nothing does
// not exist. The first candidate when
// none exists (the loader then finds it missing). Candidates must not be empty.
std::string FindTileSheet(std::span<const std::string> Candidates);
