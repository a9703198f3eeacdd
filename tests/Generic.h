// SPDX-License-Identifier: MIT
// Helpers for tests of generic access: wrapping, argument lists,
// operations, and catching the framework's named errors.
#pragma once

#include "generic/TypeAccess.h"

#include <ZodErudadIzeve/ZodErudadIzeve.h>
#include <ZovIvidov/ZovIvidov.h>

#include <Qim/Builtin.h>
#include <Qim/GenericIf.h>

#include <gtest/gtest.h>

#include <string>

namespace ZovTest {

using Qim::GenericIf;
using Qim::Ptr;
using Op = Qim::GenericIf::AttributeOp;

// Every wrapper a test makes is destroyed by its end.
class LiveWrappers : public testing::Test {
protected:
    void SetUp() override { before_ = Qim::PtrInterface::liveObjects(); }
    void TearDown() override { EXPECT_EQ(Qim::PtrInterface::liveObjects(), before_) << "wrappers left alive"; }

private:
    long before_ = 0;
};

template <class T>
Ptr<GenericIf> wrap(const T& value, bool isConst = false) {
    return ZovIvidov::typeObjectOf<T>()->genericIf(static_cast<const void*>(&value), isConst);
}

template <class T>
const T& held(const Ptr<GenericIf>& w) {
    return *static_cast<const T*>(w->voidPtrIs(ZovIvidov::typeObjectOf<T>()));
}

// A wrapped generic list of the given wrappers (null elements allowed).
template <class... E>
Ptr<GenericIf> list(E... elements) {
    Qim::GenericIf::List l;
    (l.pushBack(Ptr<GenericIf>(elements)), ...);
    return Qim::GenericIf::List_::List_Is(l);
}

inline Ptr<GenericIf> read(const Ptr<GenericIf>& w, int id, const Ptr<const GenericIf>& arg = nullptr) {
    return w->attributeOp(Op{id, 0}, arg, nullptr);
}
inline Ptr<GenericIf> write(const Ptr<GenericIf>& w, int id, const Ptr<GenericIf>& value) {
    return w->attributeOp(Op{id, 128}, nullptr, value);
}

// What `f` raised: "<kind>: <name>" for the framework's named errors, the
// message for a range error, "(none)" when it raised nothing.
template <class F>
std::string raised(F&& f) {
    try {
        f();
    } catch (const Qim::TypeException& e) {
        return std::string("type: ") + e.name().charPtr();
    } catch (const Qim::ConstException& e) {
        return std::string("const: ") + e.name().charPtr();
    } catch (const Qim::UnknownArgException& e) {
        return std::string("unknown argument: ") + e.name().charPtr();
    } catch (const Qim::UnknownAttrException& e) {
        return std::string("unknown attribute: ") + e.name().charPtr();
    } catch (const Qim::BadIndexAttrException& e) {
        return std::string("bad index: ") + e.name().charPtr();
    } catch (const Qim::OpNotSupportedException& e) {
        return std::string("not supported: ") + e.name().charPtr() + " op " + std::to_string(e.op()) +
               (e.flag() ? " true" : " false");
    } catch (const Qim::RangeException& e) {
        return std::string("range: ") + e.what();
    }
    return "(none)";
}

}  // namespace ZovTest
