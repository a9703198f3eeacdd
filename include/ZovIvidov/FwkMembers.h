// Members of every class type that belong to the type framework.
#pragma once

#define ZOV_FWK_MEMBERS(Self)
