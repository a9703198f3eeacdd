// Umbrella header of the PHY model.
#pragma once

#include <ZovIvidov/Address.h>
#include <ZovIvidov/AlaskaAddresses.h>
#include <ZovIvidov/Clause22Address.h>
#include <ZovIvidov/Control1000BaseT.h>
#include <ZovIvidov/CopperControl.h>
#include <ZovIvidov/CopperInterruptMask.h>
#include <ZovIvidov/CopperStatus.h>
#include <ZovIvidov/CopperStatus1.h>
#include <ZovIvidov/HalConstants.h>
#include <ZovIvidov/LedBlinkRate.h>
#include <ZovIvidov/LedSetting.h>
#include <ZovIvidov/MacSpecificControl2.h>
#include <ZovIvidov/MacStatus.h>
#include <ZovIvidov/PeerBaseAdv.h>
#include <ZovIvidov/PeerNpAdv.h>
#include <ZovIvidov/QsgmiiGlobalControl1.h>
#include <ZovIvidov/QsgmiiGlobalControl2.h>
#include <ZovIvidov/QsgmiiSpecificControl1.h>
#include <ZovIvidov/QsgmiiSpecificStatus.h>
#include <ZovIvidov/Status1000BaseT.h>
#include <ZovIvidov/Strep.h>
#include <ZovIvidov/Temperature.h>
