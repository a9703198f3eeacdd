// SPDX-License-Identifier: MIT
// The .qim.type section: the full name of every registered type as
// NUL-terminated text and nothing else, so that tools find the library's
// types in the file without loading it.  Written in assembly so that no
// alignment padding comes between the names.
#define ZOV_TYPE(scope, name, unit, kind, entry) ".asciz \"" #scope "::" #name "\"\n"

asm(".pushsection .qim.type,\"a\",@progbits\n"
#include <ZovIvidov/Types.def>
    ".popsection\n");
