// SPDX-License-Identifier: MIT
// The floor of the load benchmark: what the framework's contract costs at
// load by itself.  This program opens the library with the definition log
// recording, then writes a C++ source that makes exactly the calls of that
// log, in order, by straight-line code, and has what the contract asks of
// every type and nothing more: a type-object class of its own that
// overrides the destructor and the factories (an enumeration's, all but
// the one from a list), and a wrapper class of its own that overrides what
// a wrapper must.  A second source binds every symbol of the framework that
// the library binds: the operations it must reach (its errors, its text
// readers and writers, its strings' growth), which a load with RTLD_NOW
// looks up one by one whether they run or not.  Built as a shared object
// like the library, the two are the library's load less what the library
// brings beyond the contract: its code, its tables, what its classes do,
// and the symbols of the C++ runtime that needs.
//
//   zov_bench_floor_gen --source LIBRARY OUT.cpp    write the replay of LIBRARY's load
//   zov_bench_floor_gen --bindings LIBRARY OUT.cpp  write the binding of LIBRARY's framework symbols
//   zov_bench_floor_gen --log OBJECT OUT            write the log of OBJECT's load
//   zov_bench_floor_gen --imports OBJECT OUT        write the framework symbols OBJECT binds
//
// The build checks that the floor's log is the library's, line for line,
// and that the floor binds every framework symbol the library binds.
#include <Qim/DefinitionLog.h>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "zov_bench_floor_gen: " << why << '\n';
    std::exit(1);
}

std::vector<std::string> loadLog(const char* path) {
    Qim::DefinitionLog::recordingIs(true);
    if (dlopen(path, RTLD_NOW | RTLD_LOCAL) == nullptr) {
        fail(dlerror());
    }
    Qim::DefinitionLog::recordingIs(false);
    std::vector<std::string> lines;
    for (const Qim::String8& line : Qim::DefinitionLog::lines()) lines.emplace_back(line.charPtr());
    return lines;
}

// A symbol an object binds at load, and whether it is code.
struct Import {
    std::string name;
    bool function = false;
};

// The undefined symbols of a 64-bit ELF shared object's dynamic symbol
// table, read from its file.
std::vector<std::string> undefinedSymbols(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto at = [&](std::uint64_t offset, std::uint64_t size) {
        if (offset > file.size() || size > file.size() - offset) fail(std::string(path) + ": not a whole ELF file");
        return file.data() + offset;
    };
    Elf64_Ehdr header;
    std::memcpy(&header, at(0, sizeof header), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        fail(std::string(path) + ": not a 64-bit ELF file");
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
        std::memcpy(&sections[i], at(header.e_shoff + i * sizeof(Elf64_Shdr), sizeof(Elf64_Shdr)), sizeof(Elf64_Shdr));
    std::vector<std::string> names;
    for (const Elf64_Shdr& symbols : sections) {
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_link >= sections.size()) continue;
        const Elf64_Shdr& strings = sections[symbols.sh_link];
        const char* text = at(strings.sh_offset, strings.sh_size);
        for (std::uint64_t i = 1; i < symbols.sh_size / sizeof(Elf64_Sym); ++i) {
            Elf64_Sym sym;
            std::memcpy(&sym, at(symbols.sh_offset + i * sizeof sym, sizeof sym), sizeof sym);
            if (sym.st_shndx != SHN_UNDEF || sym.st_name >= strings.sh_size) continue;
            names.emplace_back(text + sym.st_name, strnlen(text + sym.st_name, strings.sh_size - sym.st_name));
        }
    }
    return names;
}

// Those of the undefined symbols of `path` that the framework (libqim,
// which this program is linked with) defines, thread-local ones aside, by
// name; each as code or data, as the framework defines it.
std::vector<Import> frameworkImports(const char* path) {
    void* framework = dlopen("libqim.so.0", RTLD_LAZY | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (framework == nullptr || dlinfo(framework, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        fail("libqim.so.0 is not loaded");
    std::set<std::string> seen;
    std::vector<Import> imports;
    for (const std::string& name : undefinedSymbols(path)) {
        void* address = dlsym(framework, name.c_str());
        Dl_info info;
        void* entry = nullptr;
        if (address == nullptr || dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 ||
            entry == nullptr || info.dli_fname == nullptr || std::strcmp(info.dli_fname, map->l_name) != 0)
            continue;  // not the framework's
        const unsigned type = ELF64_ST_TYPE(static_cast<const Elf64_Sym*>(entry)->st_info);
        if (type == STT_TLS || !seen.insert(name).second) continue;
        imports.push_back({name, type == STT_FUNC || type == STT_GNU_IFUNC});
    }
    std::sort(imports.begin(), imports.end(), [](const Import& a, const Import& b) { return a.name < b.name; });
    return imports;
}

// A source that binds each of `imports` as the library does: a function
// through the procedure linkage table, data through the global offset
// table.  The function that refers to them is never called: the names are
// declared by their symbols alone, without their C++ types.
std::string bindings(const std::vector<Import>& imports) {
    std::ostringstream decls, uses;
    for (std::size_t i = 0; i < imports.size(); ++i) {
        const std::string id = "bound" + std::to_string(i);
        if (imports[i].function) {
            decls << "void " << id << "() __asm__(\"" << imports[i].name << "\");\n";
            uses << "    " << id << "();\n";
        } else {
            decls << "extern const char " << id << "[] __asm__(\"" << imports[i].name << "\");\n";
            uses << "    __asm__ volatile(\"\" : : \"r\"(" << id << "));\n";
        }
    }
    return "// Generated by zov_bench_floor_gen from the library's dynamic symbols: every\n"
           "// symbol of the framework that the library binds at load.\n"
           "extern \"C\" {\n" +
           decls.str() +
           "}\n\n"
           "namespace {\n"
           "[[gnu::used, gnu::cold]] void bindAll() {\n" +
           uses.str() +
           "}\n"
           "}  // namespace\n";
}

// "op(a, b, c)" as op and its arguments.
struct Call {
    std::string op;
    std::vector<std::string> args;
};

Call parse(const std::string& line) {
    Call c;
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        fail("not a log line: " + line);
    }
    c.op = line.substr(0, open);
    const std::string inner = line.substr(open + 1, close - open - 1);
    for (std::size_t at = 0; !inner.empty();) {
        const std::size_t comma = inner.find(", ", at);
        c.args.push_back(inner.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    return c;
}

class Replay {
public:
    std::string source(const std::vector<std::string>& log) {
        for (const std::string& line : log) {
            const Call c = parse(line);
            if (c.op == "isEnumTypeIs" && c.args.size() == 2 && c.args[1] == "true") enumerations_.insert(c.args[0]);
        }
        for (const std::string& line : log) call(parse(line));
        std::ostringstream out;
        out << "// Generated by zov_bench_floor_gen from the library's load log: its framework\n"
               "// calls, in order, and a type-object and a wrapper class for each type.\n"
               "#include <Qim/Qim.h>\n\n"
               "namespace {\n"
               "using ::Qim::AttrFlags;\n"
               "using ::Qim::GenericIf;\n"
               "using ::Qim::Name;\n"
               "using ::Qim::Ptr;\n"
               "using ::Qim::QimAttr;\n"
               "using ::Qim::QimType;\n\n"
               "template <int I>\n"
               "QimType* typeObject = nullptr;\n\n"
               "template <int I>\n"
               "class Wrapper final : public GenericIf {\n"
               "public:\n"
               "    explicit Wrapper(bool isConst) noexcept : GenericIf(isConst) {}\n"
               "    const QimType* type() const override { return typeObject<I>; }\n"
               "    void* voidPtrIs(const Ptr<const QimType>&) const override { return nullptr; }\n"
               "    ::Qim::String8 strRep() const override { return {}; }\n"
               "    Ptr<GenericIf> clone() override { return Ptr<GenericIf>::adopt(new Wrapper(false)); }\n"
               "};\n\n"
               "template <int I>\n"
               "class EnumType : public QimType {\n"
               "public:\n"
               "    using QimType::QimType;\n"
               "    ~EnumType() override = default;\n"
               "    Ptr<GenericIf> genericIf(const void*, bool isConst) const override {\n"
               "        return Ptr<GenericIf>::adopt(new Wrapper<I>(isConst));\n"
               "    }\n"
               "    Ptr<GenericIf> genericIf(const ::Qim::String8&, bool isConst) const override {\n"
               "        return Ptr<GenericIf>::adopt(new Wrapper<I>(isConst));\n"
               "    }\n"
               "};\n\n"
               "template <int I>\n"
               "class ClassType final : public EnumType<I> {\n"
               "public:\n"
               "    using EnumType<I>::EnumType;\n"
               "    using EnumType<I>::genericIf;\n"
               "    Ptr<GenericIf> genericIf(const GenericIf*, bool isConst) const override {\n"
               "        return Ptr<GenericIf>::adopt(new Wrapper<I>(isConst));\n"
               "    }\n"
               "};\n\n"
               "void replay() {\n"
               "    ::Qim::Ptr<::Qim::IntrospectionReactor> reactor;\n"
            << body_.str()
            << "}\n\n"
               "struct Replayed {\n"
               "    Replayed() { replay(); }\n"
               "} replayed;\n"
               "}  // namespace\n";
        return out.str();
    }

private:
    void line(const std::string& code) { body_ << "    " << code << '\n'; }
    static std::string quoted(const std::string& text) { return "Name(\"" + text + "\")"; }
    static std::string flags(const std::string& first, const std::string& second) {
        return "AttrFlags{" + first + ", " + second + "}";
    }

    // A new type object for a type of the log: a second type of the same
    // short name (two nested enumerations "Speed") gets its own.
    std::string made(const std::string& shortName) {
        const std::string index = std::to_string(typesMade_++), name = "t" + index;
        const char* const kind = enumerations_.count(shortName) != 0 ? "EnumType" : "ClassType";
        line("QimType* " + name + " = typeObject<" + index + "> = new " + kind + "<" + index + ">(" +
             quoted(shortName) + ", nullptr, nullptr, {});");
        latest_[shortName] = name;
        made_[shortName].push_back(name);
        return name;
    }

    // A type by its short name as the log gives it: the framework's own,
    // or the one of that name made last.
    std::string type(const std::string& shortName) {
        static const std::map<std::string, std::string> builtins = {
            {"bool", "::Qim::Builtin<bool>::_fwkType()"},
            {"U8", "::Qim::Builtin<::Qim::U8>::_fwkType()"},
            {"U16", "::Qim::Builtin<::Qim::U16>::_fwkType()"},
            {"U32", "::Qim::Builtin<::Qim::U32>::_fwkType()"},
            {"S16", "::Qim::Builtin<::Qim::S16>::_fwkType()"},
            {"String8", "::Qim::Builtin<::Qim::String8>::_fwkType()"},
            {"RawPtr", "::Qim::Builtin<void*>::_fwkType()"},
        };
        if (shortName == "null") return "nullptr";
        if (const auto b = builtins.find(shortName); b != builtins.end()) return b->second;
        if (shortName.size() > 1 && shortName[0] == 'U' && shortName.find_first_not_of("0123456789", 1) == std::string::npos)
            return "::Qim::Bounded<" + shortName.substr(1) + "u>::_fwkType()";
        if (const auto t = latest_.find(shortName); t != latest_.end()) return t->second;
        return made(shortName);
    }

    // An attribute "<owner>.<name>" that attrIs made.
    std::string attr(const std::string& name) {
        const auto a = attrs_.find(name);
        if (a == attrs_.end()) {
            fail("no attribute " + name);
        }
        return a->second;
    }

    void call(const Call& c) {
        const auto& a = c.args;
        auto need = [&](std::size_t n) {
            if (a.size() != n) {
                fail(c.op + " with " + std::to_string(a.size()) + " arguments");
            }
        };
        if (c.op == "global") {
            line("reactor = ::Qim::IntrospectionReactor::global();");
        } else if (c.op == "release") {
            line("reactor = nullptr;");
        } else if (c.op == "handleNameSpace") {
            need(1);
            line("reactor->handleNameSpace(" + quoted(a[0]) + ");");
        } else if (c.op == "handleType") {
            need(2);
            line("reactor->handleType(" + made(a[0]) + ", " + type(a[1]) + ");");
        } else if (c.op == "sizeIs" || c.op == "isValueIs" || c.op == "isEnumTypeIs" || c.op == "hasGenericIfSupportIs") {
            need(2);
            line(type(a[0]) + "->" + c.op + "(" + a[1] + ");");
        } else if (c.op == "constructorArgNameQEnq" || c.op == "constructorArgTypeQEnq") {
            need(2);
            line(type(a[0]) + "->" + c.op + "(" + quoted(a[1]) + ");");
        } else if (c.op == "defNoninstantiatingAttr") {
            need(8);
            line("reactor->defNoninstantiatingAttr(" + type(a[0]) + ", " + quoted(a[1]) + ", " + type(a[2]) + ", " +
                 type(a[3]) + ", " + flags(a[4], a[5]) + ", " + a[6] + ", " + a[7] + ");");
        } else if (c.op == "valAttrIs") {
            need(2);
            // The definer looks its value attribute up by name, as the library does.
            const std::string t = type(a[0]);
            line(t + "->valAttrIs(" + t + "->attrSet().attr(Name(\"value\")));");
        } else if (c.op == "attrDel") {
            need(2);
            line(type(a[0]) + "->attrSet().attrDel(" + quoted(a[1]) + ");");
        } else if (c.op == "attrIs") {
            need(8);
            const std::string name = "a" + std::to_string(attrs_.size());
            attrs_[a[0] + "." + a[1]] = name;
            line("const ::Qim::Ptr<QimAttr> " + name + " = " + type(a[0]) + "->attrSet().attrIs(" + quoted(a[1]) + ", " +
                 type(a[2]) + ", " + type(a[3]) + ", " + type(a[4]) + ", " + flags(a[5], a[6]) + ", " + a[7] + ");");
        } else if (c.op == "argNameQEnq" || c.op == "argTypeNameQEnq") {
            need(2);
            line(attr(a[0]) + "->" + c.op + "(" + quoted(a[1]) + ");");
        } else if (c.op == "settingIs") {
            need(2);
            line(attr(a[0]) + "->settingIs(" + a[1] + ");");
        } else if (c.op == "attributeQEnq") {
            need(2);
            line(type(a[0]) + "->attributeQEnq(" + attr(a[1]) + ".ptr());");
        } else if (c.op == "handleAttr") {
            need(1);
            line("reactor->handleAttr(" + attr(a[0]) + ".ptr());");
        } else if (c.op == "handleAttrContextExit" || c.op == "handleScopeExit") {
            line("reactor->" + c.op + "();");
        } else if (c.op == "typeNodeIs") {
            need(2);
            // The n-th registration of a short name is of the n-th type made with it.
            std::vector<std::string>& made = made_[a[0]];
            const std::size_t n = registered_[a[0]]++;
            line("QimType::typeNodeIs(" + (n < made.size() ? made[n] : type(a[0])) + ", " + quoted(a[1]) + ");");
        } else {
            fail("no replay for " + c.op);
        }
    }

    std::ostringstream body_;
    std::size_t typesMade_ = 0;
    std::map<std::string, std::string> latest_, attrs_;
    std::map<std::string, std::vector<std::string>> made_;
    std::map<std::string, std::size_t> registered_;
    std::set<std::string> enumerations_;  // by short name
};

void write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        fail(std::string("cannot write ") + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--source") == 0) {
        write(argv[3], Replay().source(loadLog(argv[2])));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--bindings") == 0) {
        write(argv[3], bindings(frameworkImports(argv[2])));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--log") == 0) {
        std::string text;
        for (const std::string& line : loadLog(argv[2])) text += line + '\n';
        write(argv[3], text);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--imports") == 0) {
        std::string text;
        for (const Import& i : frameworkImports(argv[2])) text += i.name + '\n';
        write(argv[3], text);
        return 0;
    }
    std::cerr << "usage: zov_bench_floor_gen --source LIBRARY OUT.cpp | --bindings LIBRARY OUT.cpp"
                 " | --log OBJECT OUT | --imports OBJECT OUT\n";
    return 2;
}
