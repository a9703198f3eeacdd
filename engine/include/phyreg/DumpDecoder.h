// SPDX-License-Identifier: MIT
// A dump read a line at a time (DumpReader, constant memory) and each
// register line decoded by a model: the one given, or the one that claims
// the dump's identifier, its 0:2 and 0:3 lines (Models.h).  Only where a
// model claims an identifier are lines read ahead for them, and held until
// both are read, at most `lookahead` lines; a dump without them is decoded
// by builtin.
#pragma once

#include <phyreg/Dump.h>
#include <phyreg/Export.h>
#include <phyreg/Models.h>
#include <phyreg/Record.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace phyreg {

class PHYREG_API DumpDecoder {
public:
    static constexpr std::size_t lookahead = 1000;

    // The model `model`, or, without one, that of the dump's identifier in
    // `models` (the process's search without them).
    DumpDecoder(Source& source, const DumpOptions& options, std::shared_ptr<const Model> model,
                Models* models = nullptr);
    DumpDecoder(const DumpDecoder&) = delete;
    DumpDecoder& operator=(const DumpDecoder&) = delete;
    ~DumpDecoder();

    // The next line that is not blank nor a comment, its register decoded
    // into `record`; a line refused, or whose word the register refuses,
    // has its reason in `refusal` (empty otherwise).  False at the end.
    bool next(DumpLine& line, Record& record, std::string& refusal);

    DumpReader& reader() noexcept { return reader_; }
    // The model, once a line was asked for.
    const Model& model() const noexcept { return *model_; }
    const std::shared_ptr<const Model>& shared() const noexcept { return model_; }

private:
    struct Held {
        DumpLine line;
        std::string text;
    };
    void choose();

    DumpReader reader_;
    std::shared_ptr<const Model> model_;
    Models* models_;
    std::optional<Decoder> decoder_;
    std::deque<Held> held_;
    Held out_;  // the held line handed out last, its text kept while it is
};

}  // namespace phyreg
