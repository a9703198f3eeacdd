// Umbrella header of the chip constants and the port identifier.
#pragma once
