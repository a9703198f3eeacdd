// Members of every class type that belong to the text form.
#pragma once

#define ZOV_STREP_MEMBERS(Self)
