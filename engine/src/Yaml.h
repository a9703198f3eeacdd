// SPDX-License-Identifier: MIT
// A YAML document as a tree of nodes, each with where it begins in the
// text, read with libyaml: what a model file is read from.  Scalars are
// kept as the text written (no type is resolved: a place 2:21 stays
// "2:21"); an alias stands for its anchor's node.  The nodes and their
// texts are held in a few arrays of the document's, so that reading a
// file costs few allocations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg::yaml {

// Where a node begins, from 0.
struct Mark {
    std::size_t line = 0, column = 0;
};

class Document;

// A node of a document, valid while the document is.
class Node {
public:
    enum class Kind : std::uint8_t { null, scalar, map, sequence };

    Node() = default;
    Kind kind() const noexcept;
    bool isNull() const noexcept { return kind() == Kind::null; }
    bool isScalar() const noexcept { return kind() == Kind::scalar; }
    bool isMap() const noexcept { return kind() == Kind::map; }
    bool isSequence() const noexcept { return kind() == Kind::sequence; }
    Mark mark() const noexcept;
    // A scalar's text; empty for any other node.
    std::string_view scalar() const noexcept;
    // A sequence's items, or a map's keys and values in turn (a key may
    // come twice); none for a scalar.
    std::size_t size() const noexcept;
    Node child(std::size_t i) const noexcept;

private:
    friend class Document;
    Node(const Document* document, std::uint32_t index) : document_(document), index_(index) {}
    const Document* document_ = nullptr;  // null: the null node of an empty text
    std::uint32_t index_ = 0;
};

// Text that is not YAML, or more than one document: what libyaml says, and
// where.
struct Error : std::runtime_error {
    Error(Mark at, const std::string& message) : std::runtime_error(message), mark(at) {}
    Mark mark;
};

class Document {
public:
    // The one document of `text` (its root null for an empty text); Error
    // otherwise.
    static std::shared_ptr<const Document> parse(std::string_view text);
    Node root() const noexcept;

private:
    friend class Node;
    struct Data {
        Node::Kind kind;
        std::uint32_t line, column;
        std::uint32_t first, count;  // a scalar's text in texts_; a container's children in children_
    };
    std::vector<Data> nodes_;
    std::vector<std::uint32_t> children_;
    std::string texts_;
    bool empty_ = true;
    std::uint32_t root_ = 0;
};

}  // namespace phyreg::yaml
