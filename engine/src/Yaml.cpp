// SPDX-License-Identifier: MIT
#include "Yaml.h"

#include <phyreg/Concat.h>

#include <yaml.h>

#include <map>

namespace phyreg::yaml {

Node::Kind Node::kind() const noexcept {
    return document_ ? document_->nodes_[index_].kind : Kind::null;
}

Mark Node::mark() const noexcept {
    if (!document_) return {};
    const Document::Data& d = document_->nodes_[index_];
    return {d.line, d.column};
}

std::string_view Node::scalar() const noexcept {
    if (!document_ || document_->nodes_[index_].kind != Kind::scalar) return {};
    const Document::Data& d = document_->nodes_[index_];
    return std::string_view(document_->texts_).substr(d.first, d.count);
}

std::size_t Node::size() const noexcept {
    if (!document_) return 0;
    const Document::Data& d = document_->nodes_[index_];
    return d.kind == Kind::map || d.kind == Kind::sequence ? d.count : 0;
}

Node Node::child(std::size_t i) const noexcept {
    return {document_, document_->children_[document_->nodes_[index_].first + i]};
}

Node Document::root() const noexcept { return empty_ ? Node() : Node(this, root_); }

namespace {

// A plain scalar YAML reads as null: nothing, ~ or null.
bool isNullText(const yaml_event_t& e) {
    if (e.data.scalar.style != YAML_PLAIN_SCALAR_STYLE) return false;
    const std::string_view text(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
    return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

struct Parser {
    yaml_parser_t parser;
    Parser() { yaml_parser_initialize(&parser); }
    ~Parser() { yaml_parser_delete(&parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The next event, or Error with libyaml's problem and its place.
    void next(yaml_event_t& e) {
        if (yaml_parser_parse(&parser, &e)) return;
        const std::string problem = parser.problem ? parser.problem : "the text is not YAML";
        const std::string context = parser.context ? concat(" ", parser.context) : "";
        throw Error({parser.problem_mark.line, parser.problem_mark.column}, concat(problem, context));
    }
};

struct Event {
    yaml_event_t e{};
    ~Event() { yaml_event_delete(&e); }
};

std::string anchorOf(const yaml_char_t* anchor) {
    return anchor ? std::string(reinterpret_cast<const char*>(anchor)) : std::string();
}

}  // namespace

std::shared_ptr<const Document> Document::parse(std::string_view text) {
    auto doc = std::make_shared<Document>();
    Parser p;
    yaml_parser_set_input_string(&p.parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    doc->texts_.reserve(text.size());
    std::map<std::string, std::uint32_t> anchors;
    std::vector<std::uint32_t> pending;  // the children of the containers open, innermost last
    struct Open {
        std::uint32_t node;
        std::size_t from;  // its first child in pending
    };
    std::vector<Open> open;
    bool documentDone = false;
    auto add = [&](Node::Kind kind, const yaml_mark_t& at, std::uint32_t first, std::uint32_t count) {
        doc->nodes_.push_back({kind, static_cast<std::uint32_t>(at.line), static_cast<std::uint32_t>(at.column), first, count});
        return static_cast<std::uint32_t>(doc->nodes_.size() - 1);
    };
    auto place = [&](std::uint32_t node, const std::string& anchor) {
        if (!anchor.empty()) anchors[anchor] = node;
        if (open.empty()) doc->root_ = node;
        else pending.push_back(node);
    };
    for (;;) {
        Event ev;
        p.next(ev.e);
        const yaml_event_t& e = ev.e;
        switch (e.type) {
        case YAML_STREAM_END_EVENT: return doc;
        case YAML_DOCUMENT_START_EVENT:
            if (documentDone) throw Error({e.start_mark.line, e.start_mark.column}, "a model file holds one document, not more");
            break;
        case YAML_DOCUMENT_END_EVENT:
            documentDone = true;
            break;
        case YAML_SCALAR_EVENT: {
            const bool null = isNullText(e);
            const auto first = static_cast<std::uint32_t>(doc->texts_.size());
            if (!null) doc->texts_.append(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
            std::uint32_t node = add(null ? Node::Kind::null : Node::Kind::scalar, e.start_mark, first,
                                     static_cast<std::uint32_t>(doc->texts_.size()) - first);
            // A mapping's value left out is where its key is, not at the
            // text that follows.
            if (null && e.data.scalar.length == 0 && !open.empty() && doc->nodes_[open.back().node].kind == Node::Kind::map &&
                (pending.size() - open.back().from) % 2 == 1) {
                const Data& key = doc->nodes_[pending.back()];
                doc->nodes_[node].line = key.line;
                doc->nodes_[node].column = key.column;
            }
            place(node, anchorOf(e.data.scalar.anchor));
            doc->empty_ = false;
            break;
        }
        case YAML_ALIAS_EVENT: {
            const auto at = anchors.find(anchorOf(e.data.alias.anchor));
            if (at == anchors.end()) throw Error({e.start_mark.line, e.start_mark.column}, "an alias of no anchor");
            place(at->second, "");
            break;
        }
        case YAML_SEQUENCE_START_EVENT:
        case YAML_MAPPING_START_EVENT: {
            const bool sequence = e.type == YAML_SEQUENCE_START_EVENT;
            const std::uint32_t node = add(sequence ? Node::Kind::sequence : Node::Kind::map, e.start_mark, 0, 0);
            place(node, anchorOf(sequence ? e.data.sequence_start.anchor : e.data.mapping_start.anchor));
            open.push_back({node, pending.size()});
            doc->empty_ = false;
            break;
        }
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT: {
            const Open done = open.back();
            open.pop_back();
            Data& d = doc->nodes_[done.node];
            d.first = static_cast<std::uint32_t>(doc->children_.size());
            d.count = static_cast<std::uint32_t>(pending.size() - done.from);
            doc->children_.insert(doc->children_.end(), pending.begin() + static_cast<std::ptrdiff_t>(done.from), pending.end());
            pending.resize(done.from);
            break;
        }
        default: break;
        }
    }
}

}  // namespace phyreg::yaml
