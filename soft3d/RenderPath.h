// Whether the software renderer may take its fast paths. Tests and benchmarks turn them off
// to compare with the general path; the game never does.
#pragma once

enum class TRenderPath {
  // Fast paths wherever their pixels equal the general path's.
  Fastest,
  // Every triangle on its own through the per-pixel pipeline; the reference for tests.
  GeneralOnly,
};

// The path every software device draws with from the next draw on; Fastest unless changed.
void SetSoftRenderPath(TRenderPath Path);
TRenderPath SoftRenderPath();
