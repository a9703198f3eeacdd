// SPDX-License-Identifier: MIT
// Prints documents one after another as they are made: tables a blank line
// apart, or JSON, one object a line (JSON Lines) unless indented.
#pragma once

#include "render/Document.h"
#include "cli/Io.h"

namespace phyreg::cli {

class Printer {
public:
    Printer(Output& out, bool json, bool pretty) : out_(out), json_(json || pretty), pretty_(pretty) {}

    void print(const Document& document);
    // A part printed alone: its text, or its JSON object.
    void print(const Part& part);
    // As print, without the blank line between tables: for parts of a line
    // each.
    void printLines(const Part& part);

private:
    template <class Text, class ToJson>
    void emit(bool separated, const Text& text, const ToJson& json, const Part* part);

    Output& out_;
    bool json_, pretty_, first_ = true;
};

}  // namespace phyreg::cli
