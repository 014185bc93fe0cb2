// Whether the software renderer may take its fast paths. Tests turn them off
// to compare with the general path; the game never does. The shipped renderer keeps the
// switch, rather than a build for tests only, because the comparison proves the fast paths
// only if they are the shipped ones; it costs one load per draw call.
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
