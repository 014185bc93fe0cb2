// Functions built once per vector width, the widest the processor has chosen when the program
// loads. Calls from other files to a cloned function are left unresolved by clang 14 at link
// time, so each cloned function stays inside its file behind a plain forwarder.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MAZE_PER_VECTOR_WIDTH __attribute__((target_clones("avx2", "default")))
#else
#define MAZE_PER_VECTOR_WIDTH
#endif
