// SPDX-License-Identifier: MIT
// phyreg's engine, its whole API in one include: the PHY and its bus, dumps,
// models of registers and their records, and the helpers its messages use.
#pragma once

#include <phyreg/Assign.h>
#include <phyreg/Bus.h>
#include <phyreg/Concat.h>
#include <phyreg/Device.h>
#include <phyreg/Diff.h>
#include <phyreg/Dump.h>
#include <phyreg/DumpBus.h>
#include <phyreg/DumpDecoder.h>
#include <phyreg/Error.h>
#include <phyreg/Export.h>
#include <phyreg/Generic.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Link.h>
#include <phyreg/Mdio.h>
#include <phyreg/Model.h>
#include <phyreg/ModelFile.h>
#include <phyreg/Models.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Phy.h>
#include <phyreg/Place.h>
#include <phyreg/Quote.h>
#include <phyreg/Record.h>
#include <phyreg/Scan.h>
#include <phyreg/Signals.h>
#include <phyreg/Source.h>
#include <phyreg/Suggest.h>
#include <phyreg/Target.h>
#include <phyreg/Watch.h>
