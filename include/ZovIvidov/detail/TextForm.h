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
// holds all that differs between the forms: how a value is written (write,
// and append inside another text), how much room its text takes (hint) and
// how it is read back (read).  Adding a form is a StrepForm value and its
// Form.
//
// The text attributes of a constructor-form type are its STORED and
// ARGUMENT rows, written in table order and read back through their
// descriptors' `store`, so no setter runs while reading.  A type may name
// entries written before them that are never read back (`StrepLeading`, an
// AttrList of descriptors with `name` and `get`).
#pragma once

#include <ZovIvidov/detail/Descriptors.h>
#include <ZovIvidov/detail/EnumTraits.h>

#include <Qim/Exception.h>
#include <Qim/Strep.h>
#include <Qim/String8.h>

#include <concepts>
#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace ZovIvidov::detail {

enum class StrepForm {
    number,       // the stored word as an unsigned number
    quotedName,   // an enumerator's name in apostrophes
    constructor,  // Value('Ns::Type', ** {'attr': text, ...})
    empty,        // nothing (read back from the constructor form)
};

using StrepIt = ::Qim::String8::IteratorConst;

// A class type with a text form.
template <class T>
concept HasStrepForm = std::is_class_v<T> && requires {
    { T::qimStrepForm } -> std::convertible_to<StrepForm>;
};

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

// Room for a typical text of an attribute of type V, so that writing seldom
// grows the string.
template <class V>
constexpr std::size_t hintOf() {
    if constexpr (std::is_same_v<V, bool>) return 5;
    else if constexpr (std::is_integral_v<V>) return 3 * sizeof(V) - sizeof(V) / 2;  // the digits of the largest: 3, 5, 10
    else if constexpr (std::is_pointer_v<V>) return 48;
    else return FormOf<V>::template hint<V>();
}

// One attribute's text, appended.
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
        FormOf<V>::append(out, v);
    }
}

// The whole text of v, and v read from the text at `it`, leaving `it`
// just behind it.
template <class T>
::Qim::String8 write(const T& v) {
    return FormOf<T>::write(v);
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
    static constexpr std::size_t hint() { return 10; }
    template <class T>
    static ::Qim::String8 write(const T& v) {
        return ::Qim::valueToStrep(static_cast<unsigned long long>(NumberRow<T>::type::get(v)));
    }
    template <class T>
    static void append(::Qim::String8& out, const T& v) { out += write(v); }
    template <class T>
    static T read(StrepIt& it, const StrepIt& end) {
        using Row = typename NumberRow<T>::type;
        return T(::Qim::deserializeAttr(it, end, static_cast<typename Row::Type*>(nullptr), Row::name));
    }
};

template <>
struct Form<StrepForm::quotedName> {
    template <class E>
    static constexpr std::size_t hint() { return 24; }
    template <class E>
    static void append(::Qim::String8& out, E v) {
        out += '\'';
        out += enumName(v);
        out += '\'';
    }
    template <class E>
    static ::Qim::String8 write(E v) {
        const ::Qim::String8 name = enumName(v);
        ::Qim::String8 out;
        out.reserve(name.length() + 2);
        out += '\'';
        out += name;
        out += '\'';
        return out;
    }
    // A name that is none of the enumerators raises the enumeration's name
    // lookup error.
    template <class E>
    static E read(StrepIt& it, const StrepIt& end) {
        const ::Qim::String8 name = ::Qim::sequenceToValue(it, end, static_cast<::Qim::String8*>(nullptr));
        return enumByName<E>(name.view());
    }
};

template <>
struct Form<StrepForm::constructor> {
    template <class T>
    static constexpr std::size_t hint() {
        return []<class... A>(AttrList<A...>) {
            return TypeLiterals<T>::opening.size + 2 + ((entryKey<A>.size + hintOf<typename A::Type>()) + ... + 0);
        }(TextAttributes<T>{}) + 64;
    }

    template <class T>
    static void append(::Qim::String8& out, const T& v) {
        const Literal& opening = TypeLiterals<T>::opening;
        out.append(opening.text, opening.size);
        bool first = true;
        appendEntries(out, v, first, typename LeadingOf<T>::type{});
        appendEntries(out, v, first, TextAttributes<T>{});
        out.append("})", 2);
    }
    template <class T>
    static ::Qim::String8 write(const T& v) {
        ::Qim::String8 out;
        out.reserve(hint<T>());
        append(out, v);
        return out;
    }

    // Value('Ns::T', ** {'name': text, ...}), into a T that starts from its
    // defaults.
    template <class T>
    static T read(StrepIt& it, const StrepIt& end) {
        using L = TypeLiterals<T>;
        T v;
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
                return v;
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

private:
    template <class D, class T>
    static void appendEntry(::Qim::String8& out, const T& v, bool& first) {
        constexpr const Literal& key = entryKey<D>;
        const std::size_t skip = first ? 2 : 0;
        out.append(key.text + skip, key.size - skip);
        appendText(out, D::get(v));
        first = false;
    }
    template <class T, class... A>
    static void appendEntries(::Qim::String8& out, const T& v, bool& first, AttrList<A...>) {
        (appendEntry<A>(out, v, first), ...);
    }

    // Reads the text attribute D into v if `seen` is exactly its name.
    template <class D, class T>
    static bool readAttribute(T& v, std::string_view seen, const ::Qim::String8& name, StrepIt& it,
                              const StrepIt& end) {
        if (seen != std::string_view(D::name)) return false;
        D::store(v, ::Qim::deserializeAttr(it, end, static_cast<typename D::Type*>(nullptr), name));
        return true;
    }
    // Reads the text attribute named `name` into v, the first of T's table
    // with that name; false if there is none.
    template <class T, class... A>
    static bool readNamed(T& v, const ::Qim::String8& name, StrepIt& it, const StrepIt& end, AttrList<A...>) {
        [[maybe_unused]] const std::string_view seen = name.view();  // none for Constants
        return (readAttribute<A>(v, seen, name, it, end) || ...);
    }
};

template <>
struct Form<StrepForm::empty> {
    template <class T>
    static constexpr std::size_t hint() { return 0; }
    template <class T>
    static ::Qim::String8 write(const T&) { return {}; }
    template <class T>
    static void append(::Qim::String8&, const T&) {}
    template <class T>
    static T read(StrepIt& it, const StrepIt& end) { return Form<StrepForm::constructor>::read<T>(it, end); }
};

}  // namespace strep

}  // namespace ZovIvidov::detail
