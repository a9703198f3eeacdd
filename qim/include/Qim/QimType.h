// SPDX-License-Identifier: MIT
// Type descriptors: QimType (one object per type), its attributes
// (QimAttr) and the process-wide registry of types by full name.
//
// A type object is built at load: constructed with its short name, then
// registered by full name (typeNodeIs) and completed by the introspection
// definitions (sizeIs ... attributeQEnq, and the attribute set).  It is only
// read afterwards, so the descriptor itself has no lock.  The registry may
// be read from any thread while another registers: its readers take no
// lock, and a registration waits only for another registration.
//
// Attributes live in two places of their type:
//   - the attribute set (attrSet()): keyed by exact whole name, for lookup;
//   - the attribute queue (attributes()): every attribute in definition
//     order, appended by attributeQEnq.
// IntrospectionReactor::defNoninstantiatingAttr enters a new attribute into
// both; QimAttr::Set::attrIs and attrDel touch only the set.
//
// Every definition call is recorded in the definition log (see
// Qim/DefinitionLog.h for the line formats).
#pragma once

#include <Qim/Export.h>
#include <Qim/Ptr.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace Qim {

class GenericIf;
class QimType;

// The two flag words handed with every attribute; their bits are the
// definer's business, the framework keeps them.
struct AttrFlags {
    U32 first = 0;
    U32 second = 0;
    friend bool operator==(const AttrFlags&, const AttrFlags&) = default;
};

// The introspection flags a definer hands with an attribute, by name, so that
// the definers and the tools that read them back (QimAttr::introspectionFlags)
// agree on them.
struct IntrospectionFlag {
    static constexpr unsigned state = 2;   // part of the value's data: read and written
    static constexpr unsigned method = 8;  // called with an empty argument list: no parameters
};

class QIM_API QimAttr : public PtrInterface {
public:
    class Set;

    const Name& name() const noexcept { return name_; }
    // The type whose attribute this is.
    QimType* owner() const noexcept { return owner_; }
    // The attribute's value type (for a method: its result type).
    QimType* type() const noexcept { return type_; }
    QimType* secondType() const noexcept { return second_; }
    // The type of an index for an indexed attribute; none for the others.
    QimType* indexType() const noexcept { return index_; }
    const AttrFlags& flags() const noexcept { return flags_; }
    unsigned introspectionFlags() const noexcept { return introspectionFlags_; }
    AttributeId id() const noexcept { return id_; }

    // Parameters of a method attribute, in order: names and type names.
    void argNameQEnq(const Name& name);
    void argTypeNameQEnq(const Name& typeName);
    const std::vector<Name>& argNames() const noexcept { return argNames_; }
    const std::vector<Name>& argTypeNames() const noexcept { return argTypeNames_; }

    // A number the definer attaches to a method attribute.
    void settingIs(int setting);
    int setting() const noexcept { return setting_; }

    // "<owner short name>.<attribute name>", as the definition log names it.
    String8 logName() const;

    ~QimAttr() override;

    // Attributes are made by the hundred while a library loads and seldom
    // released: they come from blocks of many, one allocation a block, and
    // a released one is kept for the next.
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

private:
    friend class IntrospectionReactor;
    QimAttr(QimType* owner, Name name, QimType* type, QimType* second, QimType* index, const AttrFlags& flags,
            unsigned introspectionFlags, AttributeId id);

    Name name_;
    QimType* owner_;
    QimType* type_;
    QimType* second_;
    QimType* index_;
    AttrFlags flags_;
    unsigned introspectionFlags_;
    AttributeId id_;
    std::vector<Name> argNames_;
    std::vector<Name> argTypeNames_;
    int setting_ = 0;
};

// The attributes of one type by name.  Names compare as whole strings,
// exactly.  Iteration is in the order the attributes were entered.
class QIM_API QimAttr::Set {
public:
    explicit Set(QimType* owner) noexcept : owner_(owner) {}
    Set(const Set&) = delete;
    Set& operator=(const Set&) = delete;
    ~Set();

    // The attribute of exactly this name, or null.  Borrowed: valid while
    // it stays in the set (or is held elsewhere).
    QimAttr* attr(const Name& name) const noexcept;
    QimAttr* attr(std::string_view name) const noexcept;

    // A new attribute of the owner type, entered under its name (replacing
    // any attribute of that name).  `second` and `index` may be null.
    Ptr<QimAttr> attrIs(const Name& name, QimType* type, QimType* second, QimType* index, const AttrFlags& flags,
                        AttributeId id);
    // Removes the attribute of that name, if there is one.
    void attrDel(const Name& name);

    std::size_t size() const noexcept { return ordered_.size(); }
    auto begin() const noexcept { return ordered_.begin(); }
    auto end() const noexcept { return ordered_.end(); }

private:
    friend class IntrospectionReactor;
    void enter(const Ptr<QimAttr>& attr);
    void remove(const Name& name);

    QimType* owner_;
    std::vector<Ptr<QimAttr>> ordered_;
    // One bit per name sketch of the names entered: a name whose bit is
    // clear is surely absent, so entering a new one scans nothing.
    U64 sketch_ = 0;
};

class QIM_API QimType : public PtrInterface {
public:
    struct QimTypeFlags {
        U32 bits = 0;
    };

    // `outer` is the enclosing type and `base` the base type, either may be
    // null; neither is interpreted by the framework.
    QimType(Name shortName, QimType* outer, QimType* base, const QimTypeFlags& flags);
    QimType(const QimType&) = delete;
    QimType& operator=(const QimType&) = delete;
    ~QimType() override;

    // --- registry ---
    // Registers `type` under `fullName` and gives it that full name.  The same
    // pair again does nothing.  Raises RangeException "no type object for:
    // <fullName>" for a null type, "type name already registered: <fullName>"
    // when the name belongs to another type, and "type already registered as:
    // <its full name>" when the type has another full name.
    static void typeNodeIs(QimType* type, const Name& fullName);
    // The type registered under `fullName`, or null.
    static QimType* typeNode(const Name& fullName) noexcept;
    static QimType* typeNode(std::string_view fullName) noexcept;
    // Every registered full name, in registration order.
    static std::vector<Name> typeNodeNames();

    const Name& shortName() const noexcept { return shortName_; }
    // Empty until registered.
    const Name& fullName() const noexcept { return fullName_; }
    QimType* outer() const noexcept { return outer_; }
    QimType* base() const noexcept { return base_; }
    const QimTypeFlags& typeFlags() const noexcept { return typeFlags_; }

    // --- definitions ---
    void sizeIs(std::size_t size);
    std::size_t size() const noexcept { return size_; }
    void isValueIs(bool isValue);
    bool isValue() const noexcept { return isValue_; }
    void isEnumTypeIs(bool isEnumType);
    bool isEnumType() const noexcept { return isEnumType_; }
    void hasGenericIfSupportIs(bool supported);
    bool hasGenericIfSupport() const noexcept { return hasGenericIfSupport_; }

    // Constructor arguments in order: names, and their types by name.
    void constructorArgNameQEnq(const Name& name);
    void constructorArgTypeQEnq(const Name& typeName);
    const std::vector<Name>& constructorArgNames() const noexcept { return constructorArgNames_; }
    const std::vector<Name>& constructorArgTypes() const noexcept { return constructorArgTypes_; }

    // The attribute that is the whole value (may be null).
    void valAttrIs(QimAttr* attr);
    QimAttr* valAttr() const noexcept { return valAttr_.ptr(); }

    // The attribute queue: appends `attr` (not null) to attributes().
    void attributeQEnq(QimAttr* attr);
    const std::vector<Ptr<QimAttr>>& attributes() const noexcept { return attributes_; }

    QimAttr::Set& attrSet() noexcept { return attrSet_; }
    const QimAttr::Set& attrSet() const noexcept { return attrSet_; }

    // --- wrapper factories ---
    // Around a copy of the value at `value` (the type's default for null).
    // The base raises TypeException with the short name.
    virtual Ptr<GenericIf> genericIf(const void* value, bool isConst) const;
    // From a generic list of constructor arguments (a GenericIf::List_).
    // The base raises TypeException "Qim::GenericIf::List_": the type takes
    // no argument list at all.
    virtual Ptr<GenericIf> genericIf(const GenericIf* args, bool isConst) const;
    // From the value's text.  The base raises TypeException with the short
    // name.
    virtual Ptr<GenericIf> genericIf(const String8& text, bool isConst) const;

    // The short name, or "null" for no type, as the definition log names it.
    static const char* logName(const QimType* type) noexcept;

private:
    friend class IntrospectionReactor;
    void attributeQEnqUnlogged(QimAttr* attr);

    Name shortName_;
    Name fullName_;
    QimType* outer_;
    QimType* base_;
    QimTypeFlags typeFlags_;
    std::size_t size_ = 0;
    bool isValue_ = false;
    bool isEnumType_ = false;
    bool hasGenericIfSupport_ = false;
    std::vector<Name> constructorArgNames_;
    std::vector<Name> constructorArgTypes_;
    Ptr<QimAttr> valAttr_;
    std::vector<Ptr<QimAttr>> attributes_;
    QimAttr::Set attrSet_{this};
};

}  // namespace Qim

// Kept at global scope on purpose: the framework offers these names there,
// and its callers (a type's registration, code written against the
// framework) name them unqualified.
using Qim::QimType;
using Qim::QimAttr;
using Qim::AttrFlags;
