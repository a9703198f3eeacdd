// SPDX-License-Identifier: MIT
// JSON written by one function for either end: a Json tree (JsonTree),
// for a document that holds it or for indented output, or compact text
// straight into a string (JsonText), byte for byte as jsonText writes the
// tree.  A writer says what a value holds once, in calls of the same names
// on either:
//
//     template <class Out> void write(Out& o) {
//         o.object([&] { o.key("word"); o.number(w); o.key("text"); o.string(t); });
//     }
//
// A piece that is the same again and again (a register's members up to its
// word, a field's object for one number) is written by its function the
// first time into the string that keeps it, and then copied: kept(...).
#pragma once

#include "render/Document.h"

#include <phyreg/Number.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg::cli {

class JsonTree {
public:
    explicit JsonTree(Json& root) : root_(root) {}

    void key(std::string_view k) { key_ = k; }
    void string(std::string_view s) { put(Json(s)); }
    void number(std::uint64_t n) { put(Json(n)); }
    void number(long long n) { put(Json(n)); }
    void boolean(bool b) { put(Json(b)); }
    void null() { put(Json(nullptr)); }
    template <class F>
    void object(F&& members) {
        open(Json::object(), members);
    }
    template <class F>
    void array(F&& items) {
        open(Json::array(), items);
    }
    // Members, or a value, as `write` writes them.
    template <class F>
    void keptMembers(std::string&, F&& write) {
        write(*this);
    }
    template <class F>
    void keptValue(std::string&, F&& write) {
        write(*this);
    }

private:
    Json& put(Json value) {
        if (open_.empty()) return root_ = std::move(value);
        Json& in = *open_.back();
        if (in.is_array()) {
            in.push_back(std::move(value));
            return in.back();
        }
        return in[std::string(key_)] = std::move(value);
    }
    template <class F>
    void open(Json empty, F& inside) {
        open_.push_back(&put(std::move(empty)));
        inside();
        open_.pop_back();
    }

    Json& root_;
    std::vector<Json*> open_;  // the containers being written, innermost last
    std::string_view key_;
};

class JsonText {
public:
    // Appends to `out`, room for `most` bytes made at once.
    JsonText(std::string& out, std::size_t most) : chars_(out, most) {}

    // Inlined, as are the values: a dump line makes dozens of these calls.
    [[gnu::always_inline]] void key(std::string_view k) {
        comma();
        chars_.put('"').put(k).put("\":");
        keyed_ = true;
    }
    [[gnu::always_inline]] void string(std::string_view s) {
        value();
        if (plain(s)) chars_.put('"').put(s).put('"');
        else chars_.put(jsonText(Json(s)));
    }
    [[gnu::always_inline]] void number(std::uint64_t n) {
        value();
        chars_.number(n);
    }
    void number(long long n) {
        value();
        if (n < 0) chars_.put('-');
        chars_.number(n < 0 ? 0 - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
    }
    void boolean(bool b) {
        value();
        chars_.put(b ? "true" : "false");
    }
    void null() {
        value();
        chars_.put("null");
    }
    template <class F>
    void object(F&& members) {
        open('{', members, '}');
    }
    template <class F>
    void array(F&& items) {
        open('[', items, ']');
    }
    template <class F>
    [[gnu::always_inline]] void keptMembers(std::string& kept, F&& write) {
        if (kept.empty()) [[unlikely]] {
            JsonText made(kept, 128);
            made.first_[made.depth_++] = true;  // members of an object
            write(made);
        }
        comma();
        chars_.put(kept);
    }
    template <class F>
    [[gnu::always_inline]] void keptValue(std::string& kept, F&& write) {
        if (kept.empty()) [[unlikely]] {
            JsonText made(kept, 128);
            write(made);
        }
        value();
        chars_.put(kept);
    }

private:
    // A text JSON writes as it is between quotes: printable ASCII, no quote
    // and no backslash.
    static bool plain(std::string_view text) noexcept {
        for (const char c : text) {
            if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
        }
        return true;
    }
    [[gnu::always_inline]] void comma() {
        if (depth_ == 0) return;
        if (!first_[depth_ - 1]) chars_.put(',');
        first_[depth_ - 1] = false;
    }
    [[gnu::always_inline]] void value() {
        if (keyed_) keyed_ = false;
        else comma();
    }
    template <class F>
    void open(char begin, F& inside, char end) {
        value();
        chars_.put(begin);
        first_[depth_++] = true;
        inside();
        --depth_;
        chars_.put(end);
    }

    Chars chars_;
    // Per container open, innermost last: nothing written in it yet.  A
    // record nests four deep.
    bool first_[16] = {};
    unsigned depth_ = 0;
    bool keyed_ = false;  // a key was written, its value is next
};

}  // namespace phyreg::cli
