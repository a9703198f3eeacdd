// SPDX-License-Identifier: MIT
// The definition log: while recording, every definition the framework
// receives (type registration, type and attribute definitions, the
// introspection reactor's calls) is appended as one line of text, so a test
// can check the exact sequence a definer produced.  Off by default.
//
// Line formats, one per call, arguments separated by ", ":
//   typeNodeIs(<type>, <fullName>)
//   sizeIs(<type>, <size in decimal>)
//   isValueIs(<type>, true|false)
//   isEnumTypeIs(<type>, true|false)
//   hasGenericIfSupportIs(<type>, true|false)
//   constructorArgNameQEnq(<type>, <name>)
//   constructorArgTypeQEnq(<type>, <type name>)
//   valAttrIs(<type>, <attr>)
//   attributeQEnq(<type>, <attr>)
//   attrDel(<type>, <name>)
//   attrIs(<type>, <name>, <attr type>, <second type>, <index type>, <flags.first>, <flags.second>, <id>)
//   argNameQEnq(<attr>, <name>)
//   argTypeNameQEnq(<attr>, <type name>)
//   settingIs(<attr>, <setting in decimal>)
//   global()
//   release(reactor)
//   handleNameSpace(<name>)
//   handleType(<type>, <second type>)
//   defNoninstantiatingAttr(<owner>, <name>, <attr type>, <second type>, <flags.first>, <flags.second>, <introspection flags>, <id>)
//   handleAttr(<attr>)
//   handleAttrContextExit()
//   handleScopeExit()
// where <type> is a type's short name and <attr> is "<owner short
// name>.<attribute name>", either "null" for none; flag words and
// introspection flags are lower-case hexadecimal with "0x" ("0x22010f",
// "0x0"); ids are signed decimal.  For attrIs, <type> is the set's owner.
// Example:
//   defNoninstantiatingAttr(CopperControl, reset, U1, null, 0x220007, 0x400, 0x0, 3)
#pragma once

#include <Qim/Export.h>
#include <Qim/String8.h>

#include <vector>

namespace Qim {

class QIM_API DefinitionLog {
public:
    static void recordingIs(bool recording) noexcept;
    static bool recording() noexcept;
    // The lines recorded so far, oldest first.
    static std::vector<String8> lines();
    static void clear();
};

}  // namespace Qim
