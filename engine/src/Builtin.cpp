// SPDX-License-Identifier: MIT
// The compiled family as a model: each entry of the library's default map
// with the register type that lives there, its layout, its type object and
// the attribute id of each field joined once; each field's texts as the
// library writes them; each computed value read by the type's own method.
#include "ModelText.h"

#include <phyreg/Concat.h>
#include <phyreg/Model.h>
#include <phyreg/Names.h>

#include <ZovIvidov/HalConstants.h>
#include <ZovIvidov/RegisterMap.h>
#include <ZovIvidov/detail/AllTypes.h>

#include <stdexcept>
#include <tuple>
#include <type_traits>

namespace phyreg {

namespace {

template <class T>
Typed typedOf(T value) {
    if constexpr (std::is_same_v<T, bool>) return value;
    else return static_cast<long long>(value);
}

// A computed value of R, read by R's own method from a word.
template <class R, class A>
Typed readComputed(std::uint32_t word) {
    R value(word);
    if constexpr (std::is_void_v<typename A::Type>) {
        A::call(value);
        return std::monostate{};
    } else {
        return typedOf(A::call(value));
    }
}

// The read function of each computed row of R, by id.
template <class R>
Typed (*computedReader(int id))(std::uint32_t) {
    using Rows = typename ZovIvidov::detail::Filter<ZovIvidov::detail::IsComputedRow, typename R::Attributes>::type;
    Typed (*found)(std::uint32_t) = nullptr;
    [&]<class... A>(ZovIvidov::detail::AttrList<A...>) {
        ([&] {
            if (A::id == id) found = &readComputed<R, A>;
        }(), ...);
    }(Rows{});
    return found;
}

// The reader of the computed row `id` of the register type named `fullName`.
Typed (*readerOf(std::string_view fullName, int id))(std::uint32_t) {
    Typed (*found)(std::uint32_t) = nullptr;
    std::apply(
        [&](auto... registers) {
            ([&] {
                using R = decltype(registers);
                if (ZovIvidov::layoutOf<R>().fullName == fullName) found = computedReader<R>(id);
            }(), ...);
        },
        ZovIvidov::detail::AllRegisters{});
    return found;
}

// The library's text of a field's number: the field read through the
// generic layer from a word that holds just that number.
std::string libraryText(const QimType& type, const ZovIvidov::FieldLayout& f, std::uint32_t number) {
    const Ptr<GenericIf> value = fromWord(type, number << f.lo);
    const Ptr<GenericIf> result = readAttribute(value, Named{f.id, nullptr}, false);
    return std::string(result->strRep().view());
}

const QimAttr* attributeWithId(const QimType& type, int id) {
    for (const Ptr<QimAttr>& a : type.attributes()) {
        if (a->id() == id) return a.ptr();
    }
    return nullptr;
}

// The word, fields and computed values of a compiled type, from its layout
// and its type object; fails loudly if the two disagree, which the
// library's build rules out.
void describeType(Description& d, const QimType& type) {
    d.type = &type;
    d.typeName = type.fullName().string().view();
    d.shortName = acceptedName(&type);
    d.wordType = acceptedName(type.valAttr()->type());
    d.wordId = type.valAttr()->id();
    d.layout = ZovIvidov::registerLayout(type);
    if (d.layout == nullptr) {
        d.wordBits = 0;
        return;
    }
    const ZovIvidov::RegisterLayout& l = *d.layout;
    d.width = l.width;
    d.wordBits = l.wordMask();
    d.access = l.access;
    for (const ZovIvidov::FieldLayout& f : l.fields) {
        const QimAttr* attr = attributeWithId(type, f.id);
        if (attr == nullptr || attr->name().string().view() != f.name) {
            throw std::logic_error(concat(d.typeName, ": the layout's field ", f.name, " is no attribute of the type"));
        }
        Field field;
        field.id = f.id;
        field.name = f.name;
        field.hi = f.hi;
        field.lo = f.lo;
        field.mask = f.mask;
        field.access = f.access;
        for (const ZovIvidov::EnumeratorLayout& e : f.enumerators) field.enumerators.push_back({std::string(e.name), e.number});
        field.type = acceptedName(attr->type());
        field.rangeMessage = f.rangeMessage;
        field.layout = &f;
        if (f.width() <= Field::keptWidth) {
            for (std::uint32_t n = 0; n < (1u << f.width()); ++n) field.texts.push_back(libraryText(type, f, n));
        }
        d.fields.push_back(std::move(field));
    }
    for (const ZovIvidov::MethodLayout& m : l.methods) {
        const QimAttr* attr = attributeWithId(type, m.id);
        Typed (*read)(std::uint32_t) = readerOf(l.fullName, m.id);
        if (attr == nullptr || read == nullptr) {
            throw std::logic_error(concat(d.typeName, ": the layout's method ", m.name, " cannot be called"));
        }
        d.computed.push_back({m.id, std::string(m.name), acceptedName(attr->type()), read});
    }
}

std::shared_ptr<const Model> makeBuiltin() {
    const std::shared_ptr<const Model>& standard = standardModel();
    Model::Parts parts;
    parts.name = "builtin";
    parts.description = "the compiled family: the library's register types at the places of its default map";
    parts.pageRegister = halConstants().pageOffset;
    parts.extends = {std::string(standardName)};
    parts.bases = {standard};
    for (const ZovIvidov::MapEntry& e : ZovIvidov::defaultRegisterMap()) {
        Description& d = parts.registers.emplace_back();
        d.id = e.id;
        d.name = e.name;
        d.ieee = e.ieee;
        d.places = {Place(e.page, e.offset), Place::mmd(e.cl45 >> 16, e.cl45 & 0xffff)};
        if (e.layout == nullptr) {
            // An entry the family gives no type: the standard's register
            // at its offset, where page 0 has one.
            const Description* s = e.page == 0 ? standard->at(Place(0, e.offset)) : nullptr;
            if (s != nullptr && s->modelled()) takeType(d, *s);
            continue;
        }
        const QimType* type = QimType::typeNode(e.layout->fullName);
        if (type == nullptr) throw std::logic_error(concat(e.layout->fullName, " is not registered"));
        describeType(d, *type);
    }
    // The family's other word types, of no place: Address and PortId.
    for (const QimType* type : libraryTypes()) {
        if (!isNumberForm(*type)) continue;
        const std::string_view full = type->fullName().string().view();
        bool placed = false;
        for (const Description& d : parts.registers) placed = placed || d.typeName == full;
        if (!placed) describeType(parts.wordTypes.emplace_back(), *type);
    }
    return std::make_shared<const Model>(std::move(parts));
}

}  // namespace

// The engine's built-in models and constants are each built whole at first
// use: the language makes that thread-safe, and nothing changes them after.
const Hal& halConstants() {
    static const Hal hal = [] {
        const ZovIvidov::HalConstants defaults;
        return Hal{defaults.pageOffset(), defaults.cl22To45DevType()};
    }();
    return hal;
}

const std::shared_ptr<const Model>& standardModel() {
    static const std::shared_ptr<const Model> model =
        builtInModel(ieeeModelText(), "ieee802.3.yaml", [](std::string_view name, std::string& why) {
            why = concat("the standard's model extends no model, not ", name);
            return std::shared_ptr<const Model>();
        });
    return model;
}

const std::shared_ptr<const Model>& builtinModel() {
    static const std::shared_ptr<const Model> model = makeBuiltin();
    return model;
}

const Model& builtin() { return *builtinModel(); }

std::span<const std::shared_ptr<const Model>> builtinModels() {
    static const std::shared_ptr<const Model> models[] = {builtinModel(), standardModel()};
    return models;
}

}  // namespace phyreg
