// The page around the canvas: its address's query, and the elements a test reads.
#pragma once

#include <optional>
#include <string>

// The value of NAME in the page address's query (?NAME=VALUE&...), decoded; nothing when
// the query does not name it.
std::optional<std::string> PageQueryValue(const std::string& Name);
// Puts Text into the page's <pre id="state">.
void ShowPageState(const std::string& Text);
// Tells the page a test run has finished: window.mazeDone, and the mean time of a tick in
// milliseconds as window.mazeTickMs.
void MarkPageDone(double TickMs);
// Tells the page that the game has ended, or could not start (after its error lines).
void TellPageRunEnded();
