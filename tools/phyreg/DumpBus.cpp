/*
 * Loads a register dump into a map sorted by place and serves device reads and writes from it. The
 * constructor runs the source through readDump, whose callback stores each word and keeps the page
 * register's word apart as the selected page. Reads and writes share one lookup that returns a
 * reference, so writing the page register redirects later Clause 22 accesses. Printing puts the
 * page register back among the words.
 */
#include "DumpBus.h"

#include "Concat.h"
#include "Errors.h"
#include "Map.h"
#include "Number.h"

#include <ZovIvidov/Layout.h>

namespace phyreg {

namespace {

// The source as the reader reads it, its bytes kept until told to stop:
// enough to hold the comment lines before the first register.
class Keeping : public Source {
public:
    explicit Keeping(Source& source) : source_(source) {}
    std::size_t read(char* into, std::size_t size) override {
        const std::size_t n = source_.read(into, size);
        // The input up to and including the piece with the first register is kept, since keeping
        // is cleared only once that line is decoded; openingLines cuts off the rest.
        if (keeping) kept.append(into, n);
        return n;
    }
    const std::string& name() const noexcept override { return source_.name(); }

    bool keeping = true;
    std::string kept;

private:
    Source& source_;
};

// The lines at the start of `text` that hold no register, each with its
// newline.
std::string openingLines(std::string_view text) {
    std::size_t end = 0;
    // The end moves past whole lines with empty content only, so it stops where the first register
    // line starts; a last line without a newline is left out.
    for (std::size_t next; (next = text.find('\n', end)) != std::string_view::npos; end = next + 1) {
        if (!lineContent(text.substr(end, next - end)).empty()) break;
    }
    return std::string(text.substr(0, end));
}

}  // namespace

DumpBus::DumpBus(Source& source, const DumpOptions& options, Io& io)
    : name_(source.name()), pagePlace_{0, halConstants().pageOffset} {
    const Hal& hal = halConstants();
    Keeping keeping(source);
    DumpOptions quiet = options;
    quiet.tellFormat = false;
    std::map<Place, std::size_t> lines;
    const std::size_t refused = readDump(keeping, quiet, io, concat(name_, ": "), [&](const DumpLine& line) {
        keeping.keeping = false;
        // Comes before the casts to 16 bits below. A refusal thrown in this callback is caught by
        // readDump, which reports and counts the line.
        ZovIvidov::checkedRegisterWord(line.word);
        // The page register's place is entered here too, although words_ leaves it out, so a
        // second line for it is also refused.
        const auto [at, added] = lines.emplace(Place{line.page, line.offset}, line.number);
        if (!added) refuseGivenAgain(line, at->second);
        format_ = line.format;
        // An mdio dump's lines are all on its page, the page register's too.
        pagePlace_ = {line.format == Format::mdio ? line.page : 0, hal.pageOffset};
        if (Place{line.page, line.offset} == pagePlace_) {
            page_ = static_cast<std::uint16_t>(line.word);
            pageHeld_ = true;
        } else {
            words_.emplace(Place{line.page, line.offset}, static_cast<std::uint16_t>(line.word));
        }
    });
    if (refused != 0) {
        throw Refused(concat(name_, ": ", decimal(refused), refused == 1 ? " line" : " lines",
                             " refused; the dump is not used"));
    }
    if (words_.empty() && !pageHeld_) throw Refused(concat(name_, ": the dump holds no register"));
    opening_ = openingLines(keeping.kept);
}

std::uint16_t& DumpBus::at(const Register& reg) {
    const Hal& hal = halConstants();
    Place place{page_, reg.number};
    if (reg.device) {
        const std::uint32_t first = 0x8000;
        if (*reg.device != hal.cl45Device || reg.number < first) {
            throw Refused(concat(name_, ": Clause 45 register ", reg.text(), " is outside the pages of a dump (",
                                 decimal(hal.cl45Device), ".", hex(first), " upwards)"));
        }
        // Register 3.0x8053 lies 0x53 = 83 past the first: 83 / 32 = 2 and 83 % 32 = 19, which is
        // place 2:19.
        place = {(reg.number - first) / 32, (reg.number - first) % 32};
    }
    // A Clause 22 access to the page register's number gives page_ whichever page is selected; a
    // Clause 45 access does so at pagePlace_ alone.
    if (place == pagePlace_ || (!reg.device && reg.number == hal.pageOffset)) return page_;
    const auto word = words_.find(place);
    if (word == words_.end()) {
        throw Refused(concat(name_, ": the dump holds no register at ", decimal(place.first), ":",
                             decimal(place.second)));
    }
    return word->second;
}

std::uint16_t DumpBus::read(unsigned, const Register& reg) { return at(reg); }

void DumpBus::write(unsigned, const Register& reg, std::uint16_t word) {
    at(reg) = word;
}

void appendDumpLine(std::string& out, std::uint32_t page, std::uint32_t offset, std::uint16_t word) {
    const Entry* entry = entryAt(page, offset);
    out.append(concat(decimal(page), ":", decimal(offset), " ", hex(word, 4)));
    if (entry != nullptr) out.append(concat("  # ", entry->name));
    out.push_back('\n');
}

std::string DumpBus::text() const {
    std::map<Place, std::uint16_t> words = words_;
    // A dump without a line for the page register gains one if a nonzero page is selected when the
    // text is made.
    if (pageHeld_ || page_ != 0) words.emplace(pagePlace_, page_);
    std::string out = opening_;
    for (const auto& [place, word] : words) {
        if (format_ == Format::mdio) out.append(concat(hex(place.second, 4), ": ", hex(word, 4), "\n"));
        else appendDumpLine(out, place.first, place.second, word);
    }
    return out;
}

}  // namespace phyreg
