// A value seen through the generic layer: one row per attribute, the shared
// core of decode, show, set and dump.
#pragma once

#include "Document.h"
#include "Generic.h"

#include <string>
#include <vector>

namespace phyreg {

struct Row {
    Qim::AttributeId id;
    std::string name;
    std::string kind;  // word, field, attribute, method or enumerator
    std::string type;  // the attribute's type (a method's result type), short name
    Cell bits;
    Cell text;
};

// Every attribute of the wrapped value in its type's order: attributes read,
// methods without parameters called, enumerators listed.  Methods with
// parameters are left out.
std::vector<Row> attributeRows(const Ptr<GenericIf>& value);

// The type, the word (number-form types) or the text, and the attribute
// table.
Document describe(const Ptr<GenericIf>& value);

Scalar typeScalar(const QimType& type);

}  // namespace phyreg
