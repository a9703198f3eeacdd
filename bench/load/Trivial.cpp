// SPDX-License-Identifier: MIT
// The baseline of the load benchmark: a shared object of the same build
// with one function and no initialisers.
extern "C" __attribute__((visibility("default"))) int zovTrivial() { return 1; }
