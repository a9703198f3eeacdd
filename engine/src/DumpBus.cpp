#include <phyreg/Concat.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Map.h>
#include <phyreg/Number.h>

#include <ZovIvidov/Layout.h>

namespace phyreg {

DumpRefused::~DumpRefused() = default;

void requireWhole(LoadedDump& dump) {
    if (dump.refusals.empty()) return;
    const std::size_t n = dump.refusals.size();
    throw DumpRefused(concat(dump.name, ": ", decimal(n), n == 1 ? " line" : " lines", " refused; the dump is not used"),
                      dump.name, std::move(dump.refusals));
}

DumpBus::DumpBus(Source& source, const DumpOptions& options)
    : name_(source.name()), pagePlace_{0, halConstants().pageOffset} {
    LoadedDump dump = LoadedDump::read(source, options, [](const DumpLine& line) {
        ZovIvidov::checkedRegisterWord(line.word);
    });
    requireWhole(dump);
    if (dump.words.empty()) throw Refused(concat(name_, ": the dump holds no register"));
    format_ = dump.format;
    opening_ = std::move(dump.opening);
    // An mdio dump's lines are all on its page, the page register's too.
    const std::uint32_t page = format_ == Format::mdio ? options.page.value_or(0) : 0;
    pagePlace_ = {page, halConstants().pageOffset};
    for (const auto& [place, word] : dump.words) {
        if (place == pagePlace_) {
            page_ = word.word;
            pageHeld_ = true;
        } else {
            words_.emplace(place, word.word);
        }
    }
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
        place = {(reg.number - first) / 32, (reg.number - first) % 32};
    }
    if (place == pagePlace_ || (!reg.device && reg.number == hal.pageOffset)) return page_;
    const auto word = words_.find(place);
    if (word == words_.end()) {
        throw Refused(concat(name_, ": the dump holds no register at ", decimal(place.page), ":",
                             decimal(place.offset)));
    }
    return word->second;
}

std::uint16_t DumpBus::read(unsigned, const Register& reg) { return at(reg); }

void DumpBus::write(unsigned, const Register& reg, std::uint16_t word) { at(reg) = word; }

std::string DumpBus::text() const {
    std::map<Place, std::uint16_t> words = words_;
    if (pageHeld_ || page_ != 0) words.emplace(pagePlace_, page_);
    std::string out = opening_;
    for (const auto& [place, word] : words) {
        if (format_ == Format::mdio) appendMdioLine(out, place.offset, word);
        else appendDumpLine(out, place.page, place.offset, word);
    }
    return out;
}

}  // namespace phyreg
