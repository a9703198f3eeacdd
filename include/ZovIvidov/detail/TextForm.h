// SPDX-License-Identifier: MIT
// The text form (strep) of every value, written and read back, from each
// type's attribute table and its form:
//
//   number       the stored word:                  35840
//   quotedName   an enumerator's name:             'copperSpeed1000m'
//   constructor  Value('ZovIvidov::Clause22Address', ** {'page': 4, 'offset': 26})
//   empty        nothing; read back from the constructor form with no attributes
//
// A class type names its form in its qimStrepForm; an enumeration has the
// quoted-name form.  Each form is one specialisation of Form below, which
// holds all that differs between the forms: how a value's pieces are
// written (put, into either sink of TextSink.h), the most characters its
// text takes and whether that is a bound (most, bounded), and how it is
// read back (read).  A text with a bound is written straight into room
// made once; the others grow as they are written.  Adding a form is a
// StrepForm value and its Form.
//
// The text attributes of a constructor-form type are its STORED and
// ARGUMENT rows, written in table order and read back through their
// descriptors' `store`, so no setter runs while reading.  A type may name
// entries written before them that are never read back (`StrepLeading`, an
// AttrList of descriptors with `name` and `get`).
#pragma once

#include <ZovIvidov/detail/Descriptors.h>
#include <ZovIvidov/detail/EnumTraits.h>
#include <ZovIvidov/detail/TextLiteral.h>
#include <ZovIvidov/detail/TextSink.h>

#include <Qim/Exception.h>
#include <Qim/Strep.h>
#include <Qim/String8.h>

#include <concepts>
#include <cstddef>
#include <limits>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ZovIvidov::detail {

enum class StrepForm {
    number,       // the stored word as an unsigned number
    quotedName,   // an enumerator's name in apostrophes
    constructor,  // Value('Ns::Type', ** {'attr': text, ...})
    empty,        // nothing (read back from the constructor form)
};

// A class type with a text form.
template <class T>
concept HasStrepForm = std::is_class_v<T> && requires {
    { T::qimStrepForm } -> std::convertible_to<StrepForm>;
};

namespace strep {

template <class T>
struct TypeLiterals {
    static constexpr Literal opening = join("Value('", T::qimFullName, "', ** {");
    static constexpr Literal quotedName = join(" '", T::qimFullName, "'");
    static constexpr Literal prematureEnd = join("premature end of value type ", T::qimShortName);
    static constexpr Literal noSuchAttribute = join(T::qimShortName, " has no such attribute: ");
};

// ", 'name': "; the first entry leaves out the leading ", ".
template <class A>
inline constexpr Literal entryKey = join(", '", A::name, "': ");

// The text attributes: what the constructor form writes and reads.
template <class A>
struct IsTextAttribute : std::bool_constant<A::kind == AttrKind::stored || A::kind == AttrKind::argument> {};
template <class T>
using TextAttributes = typename Filter<IsTextAttribute, typename T::Attributes>::type;

// Entries written before the text attributes and never read back.
template <class T>
struct LeadingOf {
    using type = AttrList<>;
};
template <class T>
    requires requires { typename T::StrepLeading; }
struct LeadingOf<T> {
    using type = typename T::StrepLeading;
};

// The one row that holds a number-form type's value.
template <class T>
struct NumberRow {
    template <class A>
    static A only(AttrList<A>);
    using type = decltype(only(typename Filter<HoldsData, typename T::Attributes>::type{}));
    static_assert(std::string_view(type::name) == "value", "the number form is the attribute `value`");
};

template <StrepForm F>
struct Form;

template <class T>
constexpr StrepForm formOf() noexcept {
    if constexpr (std::is_enum_v<T>) return StrepForm::quotedName;
    else return T::qimStrepForm;
}
template <class T>
using FormOf = Form<formOf<T>()>;

// The most characters the text of a V takes, and whether that is a bound:
// a pointer's text names its type and an enumerator's may be the numbered
// fallback, so theirs are typical sizes, grown past when needed.
template <class V>
constexpr std::size_t mostOf() {
    if constexpr (std::is_same_v<V, bool>) return 5;
    else if constexpr (std::is_integral_v<V>) return std::numeric_limits<V>::digits10 + 1;
    else if constexpr (std::is_pointer_v<V>) return 48;
    else return FormOf<V>::template most<V>();
}
template <class V>
constexpr bool boundedOf() {
    if constexpr (std::is_integral_v<V>) return true;
    else if constexpr (std::is_pointer_v<V>) return false;
    else return FormOf<V>::template bounded<V>();
}

// One attribute's text, into the sink.
template <class V, class Sink>
void putText(Sink& out, const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        const std::string_view text = ::Qim::detail::boolText(v);
        out.put(text.data(), text.size());
    } else if constexpr (std::is_integral_v<V>) {
        static_assert(std::is_unsigned_v<V>, "integer attributes are unsigned");
        out.number(v);
    } else if constexpr (std::is_pointer_v<V>) {
        out.text(::Qim::valueToStrepOfRawPtr(v, typeid(std::remove_cv_t<std::remove_pointer_t<V>>)));
    } else {
        FormOf<V>::put(out, v);
    }
}

// The whole text of v, and v read from the text at `it`, leaving `it`
// just behind it.
template <class T>
::Qim::String8 write(const T& v) {
    ::Qim::String8 out;
    if constexpr (boundedOf<T>()) {
        out.appendWith(mostOf<T>(), [&v](char* at) {
            RawText raw{at};
            putText(raw, v);
            return raw.at;
        });
    } else {
        out.reserve(mostOf<T>());
        GrowingText growing{out};
        putText(growing, v);
    }
    return out;
}
template <class T>
T read(StrepIt& it, const StrepIt& end) {
    return FormOf<T>::template read<T>(it, end);
}

inline std::ostream& put(std::ostream& os, const ::Qim::String8& text) {
    return os.write(text.charPtr(), static_cast<std::streamsize>(text.length()));
}

// ---- the forms

template <>
struct Form<StrepForm::number> {
    template <class T>
    using Row = typename NumberRow<T>::type;

    template <class T>
    static constexpr std::size_t most() { return mostOf<typename Row<T>::Type>(); }
    template <class T>
    static constexpr bool bounded() { return true; }
    template <class T, class Sink>
    static void put(Sink& out, const T& v) { out.number(Row<T>::get(v)); }
    template <class T>
    static T read(StrepIt& it, const StrepIt& end) {
        using V = typename Row<T>::Type;
        // A text that is a value alone, a plain number of at most nine
        // digits (a register word read back), is taken in one pass without
        // a branch a digit; anything else, every error included, goes
        // through the framework's reader and its messages.
        const char* const p = it.ptr();
        const auto n = static_cast<std::size_t>(end.ptr() - p);
        if (n - 1 < 9) {
            ::Qim::U32 v = 0, junk = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const ::Qim::U32 digit = static_cast<unsigned char>(p[i]) - ::Qim::U32{'0'};
                junk |= digit > 9 ? 1u : 0u;
                v = v * 10 + digit;
            }
            if (junk == 0 && v <= std::numeric_limits<V>::max()) {
                it += n;
                return T(static_cast<V>(v));
            }
        }
        return T(::Qim::deserializeAttr(it, end, static_cast<V*>(nullptr), Row<T>::name));
    }
};

template <>
struct Form<StrepForm::quotedName> {
    template <class E>
    static constexpr std::size_t most() { return 24; }
    template <class E>
    static constexpr bool bounded() { return false; }
    template <class E, class Sink>
    static void put(Sink& out, E v) {
        out.put('\'');
        out.text(enumName(v));
        out.put('\'');
    }
    // A name that is none of the enumerators raises the enumeration's name
    // lookup error.
    template <class E>
    static E read(StrepIt& it, const StrepIt& end) {
        ::Qim::String8 decoded;
        return enumByName<E>(quotedName(it, end, decoded));
    }
};

template <>
struct Form<StrepForm::constructor> {
    template <class T>
    using Entries = typename Concat<typename LeadingOf<T>::type, TextAttributes<T>>::type;
    // What an entry's text is written from (a leading entry has no Type).
    template <class A, class T>
    using EntryType = std::remove_cvref_t<decltype(A::get(std::declval<const T&>()))>;

    template <class T>
    static constexpr std::size_t most() {
        return []<class... A>(AttrList<A...>) {
            return TypeLiterals<T>::opening.size + 2 + ((entryKey<A>.size + mostOf<EntryType<A, T>>()) + ... + 0);
        }(Entries<T>{});
    }
    template <class T>
    static constexpr bool bounded() {
        return []<class... A>(AttrList<A...>) { return (boundedOf<EntryType<A, T>>() && ...); }(Entries<T>{});
    }

    template <class T, class Sink>
    static void put(Sink& out, const T& v) {
        const Literal& opening = TypeLiterals<T>::opening;
        out.put(opening.text, opening.size);
        putEntries(out, v, Entries<T>{}, std::make_index_sequence<Entries<T>::size>{});
        out.put("})", 2);
    }

    // Value('Ns::T', ** {'name': text, ...}), into a T that starts from its
    // defaults.
    template <class T>
    static T read(StrepIt& it, const StrepIt& end) {
        using L = TypeLiterals<T>;
        static constexpr Pattern value = pattern(" Value"), open = pattern(" ("), type = pattern(L::quotedName.text),
                                 comma = pattern(" ,"), stars = pattern(" **"), brace = pattern(" {"),
                                 blank = pattern(" "), closeBrace = pattern("} "), close = pattern(") "),
                                 separator = pattern(", "), colon = pattern(" : ");
        T v;
        need(it, end, value);
        need(it, end, open);
        need(it, end, type);
        need(it, end, comma);
        need(it, end, stars);
        need(it, end, brace);
        std::size_t next = 0;
        for (bool first = true;; first = false) {
            need(it, end, blank);
            if (it == end) ::Qim::throwRangeException(L::prematureEnd.text);
            if (*it == '}') {
                need(it, end, closeBrace);
                need(it, end, close);
                return v;
            }
            if (!first) need(it, end, separator);
            ::Qim::String8 decoded;
            const std::string_view name = quotedName(it, end, decoded);
            need(it, end, colon);
            if (!readNamed(v, name, next, it, end, TextAttributes<T>{})) {
                ::Qim::String8 message(L::noSuchAttribute.text, L::noSuchAttribute.size);
                message.append(name.data(), name.size());
                ::Qim::throwRangeException(message);
            }
        }
    }

private:
    template <class T, class Sink, class... A, std::size_t... I>
    static void putEntries(Sink& out, const T& v, AttrList<A...>, std::index_sequence<I...>) {
        (putEntry<A, I == 0>(out, v), ...);
    }
    // ", 'name': " and the value; the first entry leaves out the ", ".
    template <class D, bool First, class T, class Sink>
    static void putEntry(Sink& out, const T& v) {
        constexpr const Literal& key = entryKey<D>;
        constexpr std::size_t skip = First ? 2 : 0;
        out.put(key.text + skip, key.size - skip);
        putText(out, D::get(v));
    }

    // Reads the text attribute named `seen` into v, if T has one.  Texts
    // list their attributes in table order, so the one after the last read
    // (`next`) is tried first.
    template <class T, class... A>
    static bool readNamed(T& v, std::string_view seen, std::size_t& next, StrepIt& it, const StrepIt& end,
                          AttrList<A...>) {
        if constexpr (sizeof...(A) == 0) {
            return false;
        } else {
            constexpr std::size_t none = sizeof...(A);
            std::size_t at = none, i = 0;
            (void)((i++ == next && seen == std::string_view(A::name) && (at = next, true)) || ...);
            if (at == none) {
                i = 0;
                (void)((seen == std::string_view(A::name) ? (at = i, true) : (++i, false)) || ...);
                if (at == none) return false;
            }
            i = 0;
            (void)((i++ == at &&
                    (A::store(v, ::Qim::deserializeAttr(it, end, static_cast<typename A::Type*>(nullptr), A::name)),
                     true)) ||
                   ...);
            next = at + 1;
            return true;
        }
    }
};

template <>
struct Form<StrepForm::empty> {
    template <class T>
    static constexpr std::size_t most() { return 0; }
    template <class T>
    static constexpr bool bounded() { return true; }
    template <class T, class Sink>
    static void put(Sink&, const T&) {}
    template <class T>
    static T read(StrepIt& it, const StrepIt& end) { return Form<StrepForm::constructor>::read<T>(it, end); }
};

}  // namespace strep

}  // namespace ZovIvidov::detail
