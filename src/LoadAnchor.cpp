// SPDX-License-Identifier: MIT
// Not part of the library: the object that the CMake target and pkg-config
// link into every program (or library) that links the model.  It refers to
// the library's load anchor, so that a linker that drops the libraries a
// program takes no symbol from (--as-needed) keeps libZodErudadIzeve.so.0
// in a program that reaches the types by name through Qim/ alone, and
// loading it registers them; the reference is a dynamic symbol of the
// program, so dpkg-shlibdeps sees the library used.
#define ZOV_NO_LOAD_ANCHOR  // the reference is this file's own, kept through --gc-sections too
#include <ZovIvidov/detail/FrameworkMembers.h>

namespace {
[[gnu::used, gnu::retain]] const char* const loadAnchorUse = &ZovIvidov::qimLoadAnchor;
}  // namespace
