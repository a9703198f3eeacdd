// dump: each line of a register dump decoded as the register the default
// map places there, and printed as soon as it is read.
#include "Commands.h"
#include "Map.h"
#include "Number.h"
#include "View.h"

namespace phyreg {

namespace {

// One line of the dump decoded: where it is, what lives there, the word
// and, for a modelled register, its attribute table.  One record serves
// every line, filled and printed in turn, and writes its text directly
// rather than through a document's scalars.
class Record : public Part {
public:
    // The record of `line`, in place of the one before: its readings'
    // room is kept.
    void read(const DumpLine& line) {
        number_ = line.number, page_ = line.page, offset_ = line.offset, word_ = line.word;
        entry_ = entryAt(line.page, line.offset);
        view_ = entry_ == nullptr || entry_->type == nullptr ? nullptr : &View::of(*entry_->type);
        if (view_ != nullptr) readAll(*view_, valueFromWord(*entry_->type, line.word), readings_);
        else readings_.clear();
    }

    std::string_view key() const override { return ""; }

    void text(std::string& out) const override {
        static const std::vector<std::string> labels =
            alignedPrefixes({{"line"}, {"address"}, {"entry"}, {"type"}, {"word"}});
        static const std::size_t labelRoom = [] {
            std::size_t room = 0;
            for (const std::string& l : labels) room += l.size() + 1;
            return room;
        }();
        const std::string_view entry = entry_ ? std::string_view(entry_->name) : "-";
        const std::string_view type = view_ ? view_->type->fullName().string().view() : "not modelled";
        {
            Chars line(out, labelRoom + entry.size() + type.size() + 4 * 20 + 8);
            line.put(labels[0]).number(number_).put('\n');
            line.put(labels[1]).number(page_).put(':').number(offset_).put('\n');
            line.put(labels[2]).put(entry).put('\n');
            line.put(labels[3]).put(type).put('\n');
            line.put(labels[4]).word(word_).put('\n');
            if (view_ != nullptr) line.put('\n');
        }
        if (view_ != nullptr) appendAttributeLines(out, *view_, readings_);
    }

    Json json() const override {
        Json json = {{"line", number_},
                     {"address", {{"page", page_}, {"offset", offset_}}},
                     {"entry", entry_ ? Json(entry_->name) : Json(nullptr)},
                     {"type", view_ ? Json(view_->type->fullName().charPtr()) : Json(nullptr)},
                     {"word", word_}};
        json["attributes"] = view_ ? attributesJson(*view_, readings_) : Json::array();
        return json;
    }

private:
    std::size_t number_ = 0;
    std::uint32_t page_ = 0, offset_ = 0, word_ = 0;
    const Entry* entry_ = nullptr;
    const View* view_ = nullptr;
    std::vector<Reading> readings_;
};

}  // namespace

int runDump(Context& c) {
    if (c.settings.dump.format) checkPage(*c.settings.dump.format, c.settings.dump);
    const auto source = c.io.open(c.arguments.empty() ? "-" : c.arguments[0]);
    Record record;
    const std::size_t refused = readDump(*source, c.settings.dump, c.io, "", [&](const DumpLine& line) {
        record.read(line);
        c.printer.print(record);
    });
    return refused == 0 ? 0 : 1;
}

}  // namespace phyreg
