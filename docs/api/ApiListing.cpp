// SPDX-License-Identifier: MIT
// Writes docs/api.md: every member that the library's headers generate from
// the types' tables, type by type, with the row each comes from, so that a
// reader (or grep) finds CopperControl::resetIs.  Run by the build; a test
// compares its output with the committed docs/api.md.
#include <ZovIvidov/RegisterMap.h>
#include <ZovIvidov/detail/AllTypes.h>

#include <Qim/String8.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

using namespace ZovIvidov::detail;

namespace {

// The spelling of a member's type as the listing prints it. The named types are tested before the
// T::max test, so they print by name even if they too have a max. A type caught by T::max prints
// from its bit count: bits of 5 gives "U5".
template <class T>
std::string typeName() {
    // Each branch is discarded at compile time unless taken, so a type needs only the members that
    // its own branch reads. A type that matches no test must have qimShortName, or the program
    // does not compile.
    if constexpr (std::is_void_v<T>) return "void";
    else if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, ::Qim::U8>) return "U8";
    else if constexpr (std::is_same_v<T, ::Qim::U16>) return "U16";
    else if constexpr (std::is_same_v<T, ::Qim::U32>) return "U32";
    else if constexpr (std::is_same_v<T, ::Qim::S16>) return "S16";
    else if constexpr (std::is_same_v<T, ::Qim::String8>) return "Qim::String8";
    else if constexpr (requires { T::max; }) return "U" + std::to_string(T::bits);
    else if constexpr (Enumeration<T>) return EnumInfo<T>::shortName;
    else return T::qimShortName;
}

// The members a row gives the class, and those the class writes for it.
template <class A>
std::string members(const std::string& self) {
    // The row kind is copied into a std::string so that the comparisons below are by content, not
    // by pointer.
    const std::string row = A::row, name = A::name, type = typeName<typename A::Type>();
    // Opens a backtick that it does not close: each use of m has to supply the closing one after
    // the signature, or the Markdown of the row breaks.
    const std::string m = "`" + self + "::" + name;
    // Chosen at compile time, since hi, lo and access are read here and paramName in the next
    // branch, and other rows need not have them. The remaining kinds differ only in their text, so
    // plain string tests do.
    if constexpr (isField<A>) {
        return m + "() const` → " + type + ", " + m + "Is(" + type + ")`, bits " + std::to_string(A::hi) + ".." +
               std::to_string(A::lo) + ", " + std::string(ZovIvidov::accessName(A::access));
    } else if constexpr (requires { A::paramName; }) {
        return m + "(bool " + A::paramName + ")` (the class's own)";
    } else {
        if (row == "WORD") {
            return m + "() const` → " + type + ", " + m + "Is(" + type + ")` (the class's own; a register's from "
                   "detail::RegisterWord)";
        }
        if (row == "STORED") return m + "() const` → const " + type + "&, " + m + "Is(const " + type + "&)`";
        if (row == "FLAG") return m + "() const` → bool; " + m + "Is(bool)` is the class's own";
        if (row == "ARGUMENT") return m + "() const` → " + type + ", set by the class's constructor";
        if (row == "CONSTANT") return m + "() const` → " + type + " (the class's own)";
        // Every row kind not tested above ends here, so a new kind would be listed as computed
        // until it gets a line of its own.
        return m + "()` → " + type + " (the class's own)";  // COMPUTED
    }
}

// A word of fields: how its layout is reached, and its word's access kind.
template <class T>
void listLayout() {
    if constexpr (requires { T::qimWordBits; }) {
        const ZovIvidov::RegisterLayout& l = ZovIvidov::layoutOf<T>();
        // The temporary string ends the access name with a null for %s and lives until printf
        // returns.
        std::printf("Layout: `ZovIvidov::layoutOf<%s>()`, or by name `ZovIvidov::registerLayout(\"%s\")`: "
                    "%u bits, the word %s.\n\n",
                    T::qimShortName, T::qimFullName, l.width, std::string(ZovIvidov::accessName(l.access)).c_str());
    }
}

template <class T>
void listClass(const char* kind) {
    const std::string self = T::qimShortName;
    const std::string full = T::qimFullName;
    // Only the part before the first "::" becomes the directory: a full name A::B with short name
    // B gives A/B.h, and A::N::B gives A/B.h as well.
    const std::string header = full.substr(0, full.find("::")) + "/" + self + ".h";
    std::printf("## %s\n\n%s; table in `include/%s`. Also `%s::_fwkType()`, `fwkType()`, `valueToStrep`, "
                "`operator<<` and the parsing constructor `%s(it, end)`.\n\n",
                full.c_str(), kind, header.c_str(), self.c_str(), self.c_str());
    std::printf("| id | row | members |\n|---|---|---|\n");
    // The AttrList object is passed only so that its row types can be deduced. The comma fold
    // prints them in table order, and an empty list prints no rows.
    [&]<class... A>(AttrList<A...>) {
        ((std::printf("| %d | %s %s | %s |\n", A::id, A::row, A::name, members<A>(self).c_str())), ...);
    }(typename T::Attributes{});
    // The blank line ends the Markdown table, so that the layout text after it is not read as
    // another row.
    std::printf("\n");
    listLayout<T>();
}

// The default map as the library publishes it (RegisterMap.h).
void listMap() {
    std::printf("## The default register map as data\n\n"
                "`ZovIvidov::defaultRegisterMap()`, each entry also by `findMapEntry(name)` (the entry, its IEEE\n"
                "name or its register type's name), `mapEntryAt(page, offset)` and `mapEntryOf(layout)`:\n\n"
                "| id | entry | page:offset | cl45 | IEEE | register |\n|---|---|---|---|---|---|\n");
    for (const ZovIvidov::MapEntry& e : ZovIvidov::defaultRegisterMap()) {
        // An entry without an IEEE name or a register type shows "-", and the test of e.layout
        // also keeps a null one from being dereferenced.
        std::printf("| %d | %s | %u:%u | 0x%x | %s | %s |\n", e.id, std::string(e.name).c_str(), e.page, e.offset,
                    e.cl45, e.ieee.empty() ? "-" : std::string(e.ieee).c_str(),
                    e.layout ? std::string(e.layout->fullName).c_str() : "-");
    }
    std::printf("\n");
}

template <class E>
void listEnumeration() {
    using Info = EnumInfo<E>;
    // The scope is what precedes the last occurrence of the short name in numberError:
    // "CopperControl::Speed" with "Speed" would give "CopperControl::", and plain "Speed" an empty
    // scope. A numberError that lacks the short name would be taken whole, as rfind then returns
    // npos.
    const std::string scope = std::string(Info::numberError).substr(0, std::string(Info::numberError).rfind(Info::shortName));
    std::printf("## %s\n\nEnumeration. `%s%sInstance(unsigned)`, `%s%sInstance(Qim::String8)`, `stringValue(%s)`, "
                "`%s_fwkType_%s()`; enumerators:\n\n",
                Info::fullName, scope.c_str(), Info::shortName, scope.c_str(), Info::shortName, Info::shortName,
                scope.c_str(), Info::shortName);
    std::printf("| enumerator | number |\n|---|---|\n");
    // The cast is needed because a scoped enumerator does not convert by itself to the unsigned
    // that %u reads.
    for (const auto& e : Info::entries) std::printf("| %s | %u |\n", e.name, static_cast<unsigned>(e.value));
    std::printf("\n");
}

// Picks the listing by what the type offers. Enumerations are taken first, as listClass needs
// Attributes; a class counts as a register only if it has qimGenericEquality and also accepts
// valueIs(0u).
template <class T>
void list() {
    if constexpr (Enumeration<T>) listEnumeration<T>();
    else if constexpr (requires { T::qimGenericEquality; } && requires(T t) { t.valueIs(0u); }) listClass<T>("Register");
    else listClass<T>("Class");
}

}  // namespace

int main() {
    std::printf("# The generated API\n\n"
                "What the library's headers generate from each type's table, type by type in registration\n"
                "order: the members each row gives (see the row kinds at the top of\n"
                "`include/ZovIvidov/detail/Rows.h`), each field with its bits and access kind, and how each\n"
                "register's layout is reached (`include/ZovIvidov/Layout.h`); then the default register map\n"
                "as data. Written by the build from the tables themselves (`docs/api/ApiListing.cpp`); the\n"
                "test `docs.api` fails when this file is not what the tables say, and the build leaves the\n"
                "current listing in `build/<preset>/docs/api.md`.\n\n"
                "Access kinds: RW read-write, RO read only, LH latched high (holds 1 until read), LL latched\n"
                "low (holds 0 until read), RC cleared when read, SC self-clearing.\n\n");
    // The null tuple pointer only carries the type list into the lambda and is never dereferenced,
    // so no tuple or listed type is constructed. The fold keeps the tuple's order, which is the
    // order of the sections.
    []<class... T>(std::tuple<T...>*) { (list<T>(), ...); }(static_cast<AllTypes*>(nullptr));
    listMap();
    return std::ferror(stdout) ? 1 : 0;
}
