#pragma once

// The per-frame kernels are built once for each instruction set the build
// lists (plain x86-64 always among them), and the loader binds each kernel
// to the best build the processor supports when the program starts.
#ifdef BRELK_KERNEL_TARGETS
#define BRELK_FRAME_KERNEL __attribute__((target_clones(BRELK_KERNEL_TARGETS)))
#else
#define BRELK_FRAME_KERNEL
#endif
