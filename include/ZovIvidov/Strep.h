// The text form (strep) of every value, written and read back, from each
// type's attribute table and its qimStrepForm:
//
//   number       the stored word:                  35840
//   quotedName   an enumerator's name:             'copperSpeed1000m'
//   constructor  Value('ZovIvidov::Clause22Address', ** {'page': 4, 'offset': 26})
//   empty        nothing; read back from the constructor form with no attributes
//
// The text attributes of a constructor-form type are its STORED and
// ARGUMENT rows, written in table order and read back through their
// descriptors' `store`, so no setter runs while reading.  A type may name
// entries written before them that are never read back (`StrepLeading`, an
// AttrList of descriptors with `name` and `get`).
//
// valueToStrep and operator<< are found in the type's own namespace; the
// parsing constructor T(it, end) comes from ZOV_STREP_MEMBERS.  A whole
// string is read with Qim::strepToValue<T>(s, nullptr).
#pragma once

#include <ZovIvidov/Attributes.h>
#include <ZovIvidov/Enumeration.h>

#include <Qim/Exception.h>
#include <Qim/Strep.h>
#include <Qim/String8.h>

#include <concepts>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace ZovIvidov {

using StrepIt = ::Qim::String8::IteratorConst;

// A class type with a text form.
template <class T>
concept HasStrepForm = std::is_class_v<T> && requires {
    { T::qimStrepForm } -> std::convertible_to<StrepForm>;
};

// An enumeration with a table of enumerators (quoted-name form).
template <class E>
concept Enumeration = std::is_enum_v<E> && requires { EnumInfo<E>::entries; };

namespace strep {

// A fixed text built at compile time from the tables' names, so that no
// literal is assembled while writing or reading.
struct Literal {
    char text[96] = {};
    std::size_t size = 0;
};

template <class... P>
constexpr Literal join(const P*... parts) {
    Literal r;
    auto add = [&r](const char* p) {
        for (; *p != '\0'; ++p) {
            if (r.size + 1 >= sizeof r.text) throw "literal too long";  // stops the compile
            r.text[r.size++] = *p;
        }
    };
    (add(parts), ...);
    return r;
}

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
template <class A>
struct HoldsData : std::bool_constant<holdsData<A>> {};
template <class T>
struct NumberRow {
    template <class A>
    static A only(AttrList<A>);
    using type = decltype(only(typename Filter<HoldsData, typename T::Attributes>::type{}));
    static_assert(std::string_view(type::name) == "value", "the number form is the attribute `value`");
};

// Room for a typical text, so that writing seldom grows the string.
template <class T>
constexpr std::size_t sizeHint() {
    if constexpr (std::is_same_v<T, bool>) {
        return 5;
    } else if constexpr (std::is_integral_v<T>) {
        return 3 * sizeof(T) - sizeof(T) / 2;  // the digits of the largest: 3, 5, 10
    } else if constexpr (std::is_pointer_v<T>) {
        return 48;
    } else if constexpr (HasStrepForm<T>) {
        if constexpr (T::qimStrepForm == StrepForm::constructor) {
            return []<class... A>(AttrList<A...>) {
                return TypeLiterals<T>::opening.size + 2 + ((entryKey<A>.size + sizeHint<typename A::Type>()) + ... + 0);
            }(TextAttributes<T>{}) + 64;
        } else {
            return 10;
        }
    } else {
        return 16;
    }
}

template <HasStrepForm T>
void appendStrep(::Qim::String8& out, const T& v);

// One attribute's text.
template <class V>
void appendText(::Qim::String8& out, const V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        out += ::Qim::valueToStrep(v);
    } else if constexpr (std::is_integral_v<V>) {
        static_assert(std::is_unsigned_v<V>, "integer attributes are unsigned");
        out += ::Qim::valueToStrep(static_cast<unsigned long long>(v));
    } else if constexpr (std::is_pointer_v<V>) {
        out += ::Qim::valueToStrepOfRawPtr(v, typeid(std::remove_cv_t<std::remove_pointer_t<V>>));
    } else {
        appendStrep(out, v);
    }
}

template <class D, class T>
void appendEntry(::Qim::String8& out, const T& v, bool& first) {
    constexpr const Literal& key = entryKey<D>;
    const std::size_t skip = first ? 2 : 0;
    out.append(key.text + skip, key.size - skip);
    appendText(out, D::get(v));
    first = false;
}

template <class T, class... A>
void appendEntries(::Qim::String8& out, const T& v, bool& first, AttrList<A...>) {
    (appendEntry<A>(out, v, first), ...);
}

template <HasStrepForm T>
void appendStrep(::Qim::String8& out, const T& v) {
    if constexpr (T::qimStrepForm != StrepForm::constructor) {
        out += valueToStrep(v);
    } else {
        const Literal& opening = TypeLiterals<T>::opening;
        out.append(opening.text, opening.size);
        bool first = true;
        appendEntries(out, v, first, typename LeadingOf<T>::type{});
        appendEntries(out, v, first, TextAttributes<T>{});
        out.append("})", 2);
    }
}

// Reads the text attribute D into v if `name` is exactly its name.
template <class D, class T>
bool readAttribute(T& v, std::string_view seen, const ::Qim::String8& name, StrepIt& it, const StrepIt& end) {
    if (seen != std::string_view(D::name)) return false;
    D::store(v, ::Qim::deserializeAttr(it, end, static_cast<typename D::Type*>(nullptr), name));
    return true;
}

// Reads the text attribute named `name` into v, the first of T's table
// with that name; false if there is none.
template <class T, class... A>
bool readNamed(T& v, const ::Qim::String8& name, StrepIt& it, const StrepIt& end, AttrList<A...>) {
    [[maybe_unused]] const std::string_view seen = name.view();  // none for Constants
    return (readAttribute<A>(v, seen, name, it, end) || ...);
}

// Value('Ns::T', ** {'name': text, ...}) into v, which holds the defaults.
template <class T>
void readConstructorForm(T& v, StrepIt& it, const StrepIt& end) {
    using L = TypeLiterals<T>;
    ::Qim::needString(it, end, " Value");
    ::Qim::needString(it, end, " (");
    ::Qim::needString(it, end, L::quotedName.text);
    ::Qim::needString(it, end, " ,");
    ::Qim::needString(it, end, " **");
    ::Qim::needString(it, end, " {");
    for (bool first = true;; first = false) {
        ::Qim::needString(it, end, " ");
        if (it == end) ::Qim::throwRangeException(L::prematureEnd.text);
        if (*it == '}') {
            ::Qim::needString(it, end, "} ");
            ::Qim::needString(it, end, ") ");
            return;
        }
        if (!first) ::Qim::needString(it, end, ", ");
        const ::Qim::String8 name = ::Qim::sequenceToValue(it, end, static_cast<::Qim::String8*>(nullptr));
        ::Qim::needString(it, end, " : ");
        if (!readNamed(v, name, it, end, TextAttributes<T>{})) {
            ::Qim::String8 message(L::noSuchAttribute.text, L::noSuchAttribute.size);
            message += name;
            ::Qim::throwRangeException(message);
        }
    }
}

// What the parsing constructor T(it, end) delegates to.
template <HasStrepForm T>
T read(StrepIt& it, const StrepIt& end) {
    if constexpr (T::qimStrepForm == StrepForm::number) {
        using Row = typename NumberRow<T>::type;
        return T(::Qim::deserializeAttr(it, end, static_cast<typename Row::Type*>(nullptr), Row::name));
    } else {
        T v;
        readConstructorForm(v, it, end);
        return v;
    }
}

inline std::ostream& write(std::ostream& os, const ::Qim::String8& text) {
    return os.write(text.charPtr(), static_cast<std::streamsize>(text.length()));
}

}  // namespace strep

// The text of v.
template <HasStrepForm T>
::Qim::String8 valueToStrep(const T& v) {
    if constexpr (T::qimStrepForm == StrepForm::number) {
        return ::Qim::valueToStrep(static_cast<unsigned long long>(strep::NumberRow<T>::type::get(v)));
    } else {
        ::Qim::String8 out;
        if constexpr (T::qimStrepForm == StrepForm::constructor) {
            out.reserve(strep::sizeHint<T>());
            strep::appendStrep(out, v);
        }
        return out;
    }
}

// The enumerator's name in apostrophes (the fallback name for a number
// that is none of them).
template <Enumeration E>
::Qim::String8 valueToStrep(E v) {
    const ::Qim::String8 name = stringValue(v);
    ::Qim::String8 out;
    out.reserve(name.length() + 2);
    out += '\'';
    out += name;
    out += '\'';
    return out;
}

// Every byte of the text, unformatted: width, fill and locale do not apply.
template <HasStrepForm T>
std::ostream& operator<<(std::ostream& os, const T& v) {
    return strep::write(os, valueToStrep(v));
}

// The bare enumerator name, unformatted.
template <Enumeration E>
std::ostream& operator<<(std::ostream& os, E v) {
    return strep::write(os, stringValue(v));
}

// Reads a quoted enumerator name; a name that is none of them raises the
// enumeration's name lookup error.
template <Enumeration E>
E sequenceToValue(StrepIt& it, const StrepIt& end, E*) {
    const ::Qim::String8 name = ::Qim::sequenceToValue(it, end, static_cast<::Qim::String8*>(nullptr));
    return enumByName<E>(name.view());
}

}  // namespace ZovIvidov

namespace ZodErudadIzeve {
using ::ZovIvidov::valueToStrep;
using ::ZovIvidov::operator<<;
}  // namespace ZodErudadIzeve
