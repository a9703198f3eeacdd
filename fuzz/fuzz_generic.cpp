// SPDX-License-Identifier: MIT
// Fuzzes the generic path of every type, each step against the typed path
// or against the generic path itself.  An input is
//
//   <type byte> <text> [NUL <value text> [NUL <value text> ...]]
//
// The type byte picks the type as fuzz_strep's does (so the text-form seeds
// serve here too), and its quotient by the number of types one of the
// type's sample values, the other instance.  For a text that the registry's
// text factory takes:
//   - that factory and Qim::strepToValue agree: the same refusal (type and
//     message of the exception) or equal values;
//   - the value's text, read back and written again, is the same text; the
//     writer's text where it is not the readable one is refused;
//   - a clone is equal: its text, and the equality operation where served;
//   - the list factory rebuilds the value from its constructor-argument
//     attributes (the default from an empty list where there are none); an
//     enumeration's refuses any list;
//   - every attribute of a class type, and a few ids that are none, is
//     written with op 128, first through a const wrapper, which refuses
//     each write as const, then on the value: an accepted write reads back
//     as written, a refused one leaves the value's text as it was.  Each
//     value is the next value text read by the factory of the attribute's
//     type; without one, or where that factory refuses it, the other
//     instance's attribute; an empty value text takes the other instance's
//     next attribute instead, which may be of another type.  The value
//     written over must then compare to the first as their texts do;
//   - an enumeration's one attribute (id 1) is its value, for a read and a
//     write alike, and leaves it as it was.
// Any disagreement is a finding: a message, then abort().
#include "StrepFuzz.h"
#include "strep/Samples.h"

#include <Qim/GenericIf.h>
#include <Qim/QimType.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

using Qim::GenericIf;
using Qim::Ptr;
using Op = GenericIf::AttributeOp;
using ZovFuzz::heldBy;

[[noreturn]] void finding(const std::string& what, const Qim::String8& text) {
    std::fprintf(stderr, "generic fuzz: %s\n  text: %s\n", what.c_str(), text.charPtr());
    std::abort();
}

std::string str(const Qim::String8& s) { return std::string(s.view()); }

// What f raised: the exception's type and message; empty if it raised nothing.
template <class F>
std::string refusal(F&& f) {
    try {
        f();
    } catch (const Qim::Exception& e) {
        return std::string(typeid(e).name()) + ": " + e.what();
    }
    return {};
}

// The refusals the framework's own throw operations make.
const std::string& constRefusal() {
    static const std::string r = refusal([] { GenericIf::throwConstException("attempting to modify a const instance"); });
    return r;
}
const std::string& listRefusal() {
    static const std::string r = refusal([] { GenericIf::throwTypeException("Qim::GenericIf::List_"); });
    return r;
}

// The wrapper the registry's text factory makes of `text`, checked against
// strepToValue; null where both refuse it.
template <class T>
Ptr<GenericIf> agreed(const Qim::QimType* type, const Qim::String8& text) {
    Ptr<GenericIf> w;
    T v{};
    const std::string generic = refusal([&] { w = type->genericIf(text, false); });
    const std::string typed = refusal([&] { v = Qim::strepToValue(text, static_cast<T*>(nullptr)); });
    if (generic != typed) finding("the text factory refused '" + generic + "', strepToValue '" + typed + "'", text);
    if (!generic.empty()) return nullptr;
    if (!w || w->type() != type || w->isConst()) finding("the text factory made another wrapper", text);
    if (!ZovFuzz::same(heldBy<T>(*w), v)) finding("the text factory and strepToValue read different values", text);
    return w;
}

template <class T>
void textReadsBack(const Qim::QimType* type, const Ptr<GenericIf>& w) {
    const Qim::String8 text = w->strRep();
    const Qim::String8 readable(ZovFuzz::readableText(heldBy<T>(*w)));
    if (!(readable == text) && agreed<T>(type, text)) finding("a text the reader must refuse was taken", text);
    const Ptr<GenericIf> back = agreed<T>(type, readable);
    if (!back) finding("the readable text of a value was refused", readable);
    if (!(back->strRep() == text)) finding("written, read back and written again: " + str(back->strRep()), text);
}

// The equality operation, where the type serves it, agrees with the texts.
void equalityAgrees(const Ptr<GenericIf>& a, const Ptr<const GenericIf>& b) {
    Ptr<GenericIf> equal;
    try {
        equal = a->attributeOp(Op{0, Op::equalOp}, b, nullptr);
    } catch (const Qim::UnknownAttrException&) {
        return;  // not served
    }
    if (!equal || equal->type() != ZovIvidov::detail::typeObjectOf<bool>()) finding("equality gave no boolean", a->strRep());
    if (heldBy<bool>(*equal) != (a->strRep() == b->strRep()))
        finding("equality disagrees with the texts; the other: " + str(b->strRep()), a->strRep());
}

void cloneIsEqual(const Ptr<GenericIf>& w) {
    const Ptr<GenericIf> c = w->clone();
    if (!c || c.ptr() == w.ptr() || c->type() != w->type() || c->isConst() != w->isConst() ||
        !(c->strRep() == w->strRep()))
        finding("a clone differs", w->strRep());
    equalityAgrees(w, c);
}

void listRebuilds(const Qim::QimType* type, const Ptr<GenericIf>& w) {
    const std::vector<Qim::Name>& names = type->constructorArgNames();
    GenericIf::List args;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Ptr<GenericIf> arg = w->attributeOp(Op{w->attributeId(names[i].string()), Op::readOp}, nullptr, nullptr);
        if (!arg || !(arg->type()->shortName() == type->constructorArgTypes()[i]))
            finding(std::string("a constructor argument of another type: ") + names[i].charPtr(), w->strRep());
        args.pushBack(arg);
    }
    const Ptr<GenericIf> list = GenericIf::List_::List_Is(args);
    Ptr<GenericIf> built;
    const std::string refused = refusal([&] { built = type->genericIf(static_cast<const GenericIf*>(list.ptr()), false); });
    if (type->isEnumType()) {
        if (refused != listRefusal()) finding("an enumeration's list factory did not refuse: " + refused, w->strRep());
        return;
    }
    if (!refused.empty()) finding("the list factory refused the value's own arguments: " + refused, w->strRep());
    const Qim::String8 expected =
        names.empty() ? type->genericIf(static_cast<const void*>(nullptr), false)->strRep() : w->strRep();
    if (!built || built->type() != type || !(built->strRep() == expected))
        finding("the list factory built " + (built ? str(built->strRep()) : std::string("nothing")), w->strRep());
}

// What every value must satisfy, as read and after the writes.
template <class T>
void valueChecks(const Qim::QimType* type, const Ptr<GenericIf>& w) {
    textReadsBack<T>(type, w);
    cloneIsEqual(w);
    listRebuilds(type, w);
}

void enumerationAttribute(const Ptr<GenericIf>& w) {
    const Qim::String8 text = w->strRep();
    for (Op::OpId op : {Op::readOp, Op::writeOp}) {
        const Ptr<GenericIf> r = w->attributeOp(Op{1, op}, nullptr, nullptr);
        if (!r || r->type() != w->type() || !(r->strRep() == text) || !(w->strRep() == text))
            finding("an enumeration's attribute 1 is not its value, op " + std::to_string(op), text);
    }
}

// The texts after the first NUL, one for each write in turn.
struct ValueTexts {
    std::vector<std::string_view> texts;
    std::size_t next = 0;
    const std::string_view* take() { return next < texts.size() ? &texts[next++] : nullptr; }
};

// An id written to, and the type of its attribute (none for an id that is
// no attribute's).
struct Target {
    Qim::AttributeId id;
    const Qim::QimType* type;
};

std::vector<Target> targetsOf(const GenericIf& w) {
    std::vector<Target> targets;
    Qim::AttributeId last = 0;
    for (const Ptr<Qim::QimAttr>& a : w.type()->attributes()) {
        if (w.attributeId(a->name().string()) != a->id())
            finding(std::string("the id by name is not the attribute's: ") + a->name().charPtr(), w.strRep());
        targets.push_back({a->id(), a->type()});
        last = std::max(last, a->id());
    }
    for (Qim::AttributeId id : {-1, 0, 1, last + 1}) targets.push_back({id, nullptr});
    return targets;
}

// A read of `id`, or null where the attribute cannot be read so.
Ptr<GenericIf> readOrNull(GenericIf& w, Qim::AttributeId id) {
    try {
        return w.attributeOp(Op{id, Op::readOp}, nullptr, nullptr);
    } catch (const Qim::Exception&) {
        return nullptr;
    }
}

Ptr<GenericIf> newValue(const std::vector<Target>& targets, std::size_t i, GenericIf& other, ValueTexts& texts) {
    if (const std::string_view* text = texts.take()) {
        if (text->empty()) return readOrNull(other, targets[(i + 1) % targets.size()].id);
        if (targets[i].type != nullptr) {
            try {
                return targets[i].type->genericIf(Qim::String8(*text), false);
            } catch (const Qim::Exception&) {
                // not a value of the attribute's type: the other instance's
            }
        }
    }
    return readOrNull(other, targets[i].id);
}

void writeEach(const Ptr<GenericIf>& w, const std::vector<Target>& targets, GenericIf& other, ValueTexts texts) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Ptr<GenericIf> value = newValue(targets, i, other, texts);
        const Qim::String8 before = w->strRep();
        const std::string where = " (id " + std::to_string(targets[i].id) + ", value " +
                                  (value ? str(value->strRep()) : std::string("none")) + ")";
        Ptr<GenericIf> result;
        const std::string refused =
            refusal([&] { result = w->attributeOp(Op{targets[i].id, Op::writeOp}, nullptr, value); });
        if (w->isConst() && refused != constRefusal()) finding("a const wrapper took a write: " + refused + where, before);
        if (!refused.empty()) {
            if (!(w->strRep() == before)) finding("a refused write changed the value: " + refused + where, before);
            continue;
        }
        if (result) finding("a write gave a result" + where, before);
        if (!value) finding("a write of nothing was taken" + where, before);
        const Ptr<GenericIf> back = w->attributeOp(Op{targets[i].id, Op::readOp}, nullptr, nullptr);
        if (!back || back->type() != value->type() || !(back->strRep() == value->strRep()))
            finding("read back other than written: " + (back ? str(back->strRep()) : std::string("nothing")) + where,
                    before);
    }
}

template <class T>
void check(std::size_t index, std::size_t otherIndex, const Qim::String8& text, const ValueTexts& texts) {
    const Qim::QimType* type = Qim::QimType::typeNode(ZovFuzz::fullName(index));
    if (type == nullptr || type != ZovIvidov::detail::typeObjectOf<T>())
        finding("the registry has no or another type under " + std::string(ZovFuzz::fullName(index)), text);
    const Ptr<GenericIf> w = agreed<T>(type, text);
    if (!w) return;
    valueChecks<T>(type, w);
    if constexpr (std::is_enum_v<T>) {
        enumerationAttribute(w);
    } else {
        if (type->attributes().empty()) finding("no attributes: are the introspection definitions off?", text);
        const std::vector<T> samples = ZovTest::samples<T>();
        const Ptr<GenericIf> other = ZovFuzz::wrapped(samples[otherIndex % samples.size()], false);
        const std::vector<Target> targets = targetsOf(*w);
        const Ptr<GenericIf> first = w->clone();
        writeEach(ZovFuzz::wrapped(heldBy<T>(*w), true), targets, *other, texts);
        if (!(w->strRep() == first->strRep())) finding("writes to a const copy changed the value", first->strRep());
        writeEach(w, targets, *other, texts);
        equalityAgrees(w, first);
        valueChecks<T>(type, w);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t end = rest.find('\0');
    const Qim::String8 text(rest.substr(0, end));
    ValueTexts texts;
    for (std::size_t at = end; at != std::string_view::npos;) {
        const std::size_t next = rest.find('\0', at + 1);
        texts.texts.push_back(rest.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        at = next;
    }
    const std::size_t index = data[0] % ZovFuzz::Types::size;
    ZovFuzz::withType(index, [&]<class T>() { check<T>(index, data[0] / ZovFuzz::Types::size, text, texts); });
    return 0;
}
