// The .qim.type section: the full name of every registered type as
// NUL-terminated text and nothing else, so that tools find the library's
// types in the file without loading it.  Written in assembly so that no
// alignment padding comes between the names.
#include "registration/Units.h"

#define ZOV_SECTION_NAME(kind, Type, fullName) ".asciz \"" fullName "\"\n"

asm(".pushsection .qim.type,\"a\",@progbits\n"
    ZOV_UNIT_ZOD_ERUDAD_IZEVE(ZOV_SECTION_NAME)
    ZOV_UNIT_HAL_ALASKA(ZOV_SECTION_NAME)
    ".popsection\n");
