// Umbrella header of the type framework stand-in.
#pragma once

#include <Qim/Bounded.h>
#include <Qim/Exception.h>
#include <Qim/NboAttrLog.h>
#include <Qim/Ptr.h>
#include <Qim/String8.h>
#include <Qim/Types.h>
