// SPDX-License-Identifier: MIT
// TYPE as a person gives it: a registered full name
// (ZovIvidov::CopperStatus1), a tail of exactly one full name after a "::"
// (CopperStatus1, CopperStatus1::Speed), or a register's IEEE name (BMCR).
// The framework's own types are refused as such.
#pragma once

#include <phyreg/Export.h>

#include <phyreg/Generic.h>

#include <string>
#include <string_view>

namespace phyreg {

// The type `name` stands for; Refused otherwise.
PHYREG_API const QimType& findType(std::string_view name);
// findType, refused unless the type is number-form.
PHYREG_API const QimType& numberFormType(std::string_view name);
// The shortest name findType takes for `type` (the short name of a
// framework type, which findType explains); "-" for none.
PHYREG_API const std::string& acceptedName(const QimType* type);

}  // namespace phyreg
