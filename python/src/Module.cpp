// SPDX-License-Identifier: MIT
// import phyreg: the module's parts, in the order they need each other.
#include "Binding.h"

#include <Qim/Ptr.h>

PYBIND11_MODULE(phyreg, m) {
    // Wrappers may be shared between threads once the interpreter lock is
    // released around bus I/O: their counts become atomic before any is made.
    Qim::VFPtrInterface::enableThreadSafePointers = true;

    using namespace phyreg::python;
    // Each docstring opens with its Python signature.
    py::options options;
    options.disable_function_signatures();
    m.doc() = R"(PHY registers as typed values, dumps, and a PHY read and written page-safe.

A binding over phyreg's engine (libphyreg) and the register library
(libZodErudadIzeve): the same names, records, messages and page-safe access
as the `phyreg` tool, without a process a call.

    >>> import phyreg
    >>> r = phyreg.decode("CopperStatus1", 0x8c00)
    >>> r.speed
    <Speed.copperSpeed1000m: 2>

See Register, decode, map, dump.read, diff and Phy.)";
    m.attr("__version__") = PHYREG_VERSION;
    addErrors(m);
    addRegisters(m);
    addModels(m);
    addValues(m);
    addDumps(m);
    addDevices(m);
}
