// SPDX-License-Identifier: MIT
// Umbrella header of the type framework stand-in.
#pragma once

#include <Qim/Bounded.h>
#include <Qim/Builtin.h>
#include <Qim/DefinitionLog.h>
#include <Qim/Exception.h>
#include <Qim/GenericIf.h>
#include <Qim/IntrospectionReactor.h>
#include <Qim/NboAttrLog.h>
#include <Qim/Ptr.h>
#include <Qim/QimType.h>
#include <Qim/Strep.h>
#include <Qim/String8.h>
#include <Qim/Types.h>
