// SPDX-License-Identifier: MIT
// Qim::GenericIf: the reference-counted wrapper through which generic tools
// reach one value of any type (its type, text, attributes, address, copy).
//
// A wrapper keeps the const flag it was made with; it is a notifiee (see
// Qim/Ptr.h) and starts with notifications active and registered.  Type
// classes make wrappers through their QimType::genericIf factories; each
// factory hands out a Qim::Ptr holding the only reference.
//
// GenericIf::List is the framework's value type "ordered list of wrappers"
// (method arguments, constructor arguments); GenericIf::List_ wraps one.
#pragma once

#include <Qim/Exception.h>
#include <Qim/Export.h>
#include <Qim/Ptr.h>
#include <Qim/String8.h>
#include <Qim/Types.h>

#include <cstddef>
#include <deque>
#include <initializer_list>

namespace Qim {

class QimType;

class QIM_API GenericIf : public PtrInterface::Notifiee {
public:
    // One generic operation: which attribute, and what to do with it.
    struct AttributeOp {
        using OpId = S32;
        static constexpr OpId readOp = 0;  // read, or call a method
        static constexpr OpId equalOp = 100;  // with attribute id 0: equality test
        static constexpr OpId writeOp = 128;

        AttributeId attrId;
        OpId opId;

        // Operations above 127 modify the value.
        constexpr bool modifying() const noexcept { return opId > 127; }
    };

    class List;
    class List_;

    bool isConst() const noexcept { return isConst_; }

    // The type object of the held value.
    virtual const QimType* type() const = 0;
    // The address of the held value if `type` is the wrapper's own type
    // object; otherwise raises TypeException with the wrapper type's short
    // name.
    virtual void* voidPtrIs(const Ptr<const QimType>& type) const = 0;
    // The id of the attribute `name`.  The base raises UnknownAttrException
    // with the name.
    virtual AttributeId attributeId(String8 name) const;
    // Performs `op`.  The base raises UnknownAttrException with the
    // attribute id in decimal.
    virtual Ptr<GenericIf> attributeOp(const AttributeOp& op, const Ptr<const GenericIf>& arg,
                                       const Ptr<GenericIf>& newValue);
    // The held value's text.
    virtual String8 strRep() const = 0;
    // Marks the wrapper for deletion (or unmarks it) when the value differs
    // from its current mark.
    virtual void qimDoZombieReactors(bool marked);
    // A new wrapper holding a copy of the held value, with the same const flag.
    virtual Ptr<GenericIf> clone() = 0;
    Ptr<const GenericIf> clone() const { return const_cast<GenericIf*>(this)->clone(); }

    // Raise the generic-access errors (classes and texts in Qim/Exception.h).
    [[noreturn]] static void throwTypeException(const String8& name);
    [[noreturn]] static void throwConstException(const String8& name);
    [[noreturn]] static void throwUnknownArgException(const String8& name);
    [[noreturn]] static void throwUnknownAttrException(const String8& name);
    [[noreturn]] static void throwBadIndexAttrException(const String8& name);
    [[noreturn]] static void throwOpNotSupportedException(const String8& name, AttributeOp::OpId op, bool flag);

    ~GenericIf() override = default;

protected:
    explicit GenericIf(bool isConst) noexcept : isConst_(isConst) {}

private:
    bool isConst_;
};

// An ordered list of wrappers; null elements are allowed.  Copies share
// the elements (the wrappers), not the list.
class QIM_API GenericIf::List {
public:
    using Element = Ptr<GenericIf>;

    List() = default;
    List(std::initializer_list<Element> elements) : elements_(elements) {}

    // The framework's type object of lists (short name "List").
    static QimType* _fwkType();

    std::size_t size() const noexcept { return elements_.size(); }
    bool empty() const noexcept { return elements_.empty(); }
    const Element& operator[](std::size_t i) const noexcept { return elements_[i]; }
    const Element& front() const noexcept { return elements_.front(); }
    auto begin() const noexcept { return elements_.begin(); }
    auto end() const noexcept { return elements_.end(); }

    void pushBack(Element element) { elements_.push_back(static_cast<Element&&>(element)); }
    // Takes the first element off the list (the list must not be empty).
    Element popFront();

private:
    std::deque<Element> elements_;
};

// The wrapper of a List.  voidPtrIs(List::_fwkType()) gives the held list.
class QIM_API GenericIf::List_ : public GenericIf {
public:
    // A new wrapper holding a copy of `list`, notifications switched on.
    static Ptr<List_> List_Is(const List& list, bool isConst = false);

    const List& list() const noexcept { return list_; }

    const QimType* type() const override;
    void* voidPtrIs(const Ptr<const QimType>& type) const override;
    // "[" then the elements' texts separated by ", " (a null element is
    // "null"), then "]".
    String8 strRep() const override;
    Ptr<GenericIf> clone() override;
    using GenericIf::clone;
    ~List_() override;

protected:
    List_(const List& list, bool isConst) : GenericIf(isConst), list_(list) {}

private:
    List list_;
};

}  // namespace Qim
