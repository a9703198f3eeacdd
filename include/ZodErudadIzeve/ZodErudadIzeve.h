// Umbrella header of the chip constants and the port identifier.
#pragma once

#include <ZodErudadIzeve/Constants.h>
#include <ZodErudadIzeve/PortId.h>
