// The 15 register value types, for tests that go over all of them.
#pragma once

#include <ZovIvidov/ZovIvidov.h>

#include <tuple>

namespace ZovTest {

using AllRegisters = std::tuple<ZovIvidov::CopperControl, ZovIvidov::CopperStatus, ZovIvidov::PeerBaseAdv,
                                ZovIvidov::PeerNpAdv, ZovIvidov::Control1000BaseT, ZovIvidov::Status1000BaseT,
                                ZovIvidov::CopperStatus1, ZovIvidov::CopperInterruptMask, ZovIvidov::Temperature,
                                ZovIvidov::MacSpecificControl2, ZovIvidov::MacStatus,
                                ZovIvidov::QsgmiiSpecificControl1, ZovIvidov::QsgmiiSpecificStatus,
                                ZovIvidov::QsgmiiGlobalControl1, ZovIvidov::QsgmiiGlobalControl2>;

// Calls f(R{}) for every register type R.
template <class F>
void forEachRegister(F&& f) {
    std::apply([&](auto... r) { (f(r), ...); }, AllRegisters{});
}

// Calls f(A{}) for every attribute descriptor A of T, in table order.
template <class T, class F>
void forEachAttribute(F&& f) {
    [&]<class... A>(ZovIvidov::AttrList<A...>) { (f(A{}), ...); }(typename T::Attributes{});
}

}  // namespace ZovTest
