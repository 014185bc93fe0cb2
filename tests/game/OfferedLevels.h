// What a usage line offers for --level, read back from its text, so that the usage tests
// check the line as a reader sees it rather than the code that wrote it.
#pragma once

#include <string>
#include <vector>

// The choices after "[--level ", up to its "]", split at each "|"; none without one.
inline std::vector<std::string> OfferedLevels(const std::string& Usage) {
  const std::string Opening = "[--level ";
  const size_t Start = Usage.find(Opening);
  if (Start == std::string::npos) return {};
  const size_t First = Start + Opening.size();
  const std::string List = Usage.substr(First, Usage.find(']', First) - First);
  std::vector<std::string> Choices;
  for (size_t From = 0;;) {
    const size_t Bar = List.find('|', From);
    Choices.push_back(List.substr(From, Bar - From));
    if (Bar == std::string::npos) return Choices;
    From = Bar + 1;
  }
}

// "1", "2", ... up to Last: what a usage line should offer for a table of Last levels.
inline std::vector<std::string> LevelNumbersUpTo(int Last) {
  std::vector<std::string> Numbers;
  for (int Level = 1; Level <= Last; ++Level) Numbers.push_back(std::to_string(Level));
  return Numbers;
}
