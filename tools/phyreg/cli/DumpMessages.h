// SPDX-License-Identifier: MIT
// What the tool says of a dump it reads, the same for every command: each
// refused line "FILE: line N: REASON", the first keptRefusals of them and
// then "FILE: N more lines refused"; and, with --trace or when it is not
// the native format, the format it recognised.
#pragma once

#include "cli/Commands.h"

#include <phyreg/Dump.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace phyreg::cli {

class Refusals {
public:
    Refusals(Context& context, std::string name) : c_(context), name_(std::move(name)) {}

    // A refused line: said while fewer than keptRefusals were, counted.
    void say(std::size_t line, std::string_view reason);
    // Refused lines past those said, counted only.
    void count(std::size_t lines) { refused_ += lines; }
    // The lines refused and not said, in one line; the count of all.
    std::size_t end();

private:
    Context& c_;
    std::string name_;
    std::size_t refused_ = 0;
};

// The lines a loaded dump refused, `kept` of `refused` in all, said as
// Refusals says them.
void sayRefusals(Context& context, const std::string& name, const std::vector<DumpLine>& kept, std::size_t refused);

// "FILE: mdio format (page 0), recognised from line 1; --format chooses",
// when the format was recognised (line not 0), with --trace or for a
// format other than the native one.
void sayRecognised(Context& context, std::string_view name, Format format, const DumpOptions& options,
                   std::size_t line);

}  // namespace phyreg::cli
