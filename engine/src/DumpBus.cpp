#include <phyreg/Concat.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Map.h>
#include <phyreg/Number.h>

#include <ZovIvidov/Layout.h>

namespace phyreg {

DumpRefused::~DumpRefused() = default;

DumpBus::DumpBus(Source& source, const DumpOptions& options)
    : name_(source.name()), pagePlace_{0, halConstants().pageOffset} {
    LoadedDump dump = LoadedDump::read(source, options, [](const DumpLine& line) {
        ZovIvidov::checkedRegisterWord(line.word);
    });
    if (!dump.refusals.empty()) {
        const std::size_t n = dump.refusals.size();
        throw DumpRefused(concat(name_, ": ", decimal(n), n == 1 ? " line" : " lines", " refused; the dump is not used"),
                          name_, std::move(dump.refusals));
    }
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
        mmd_ = mmd_ || place.device || (!place.device && place.page == 0 && (place.offset == 13 || place.offset == 14));
    }
    if (mmd_) {
        // Registers 13 and 14 as the dump has them: the control word, and the
        // address of the device it names.
        const auto control = words_.find(Place{0, 13}), data = words_.find(Place{0, 14});
        if (control != words_.end()) control_ = control->second;
        if (data != words_.end() && control_ >> 14 == 0) address_[control_ & 0x1f] = data->second;
        words_.erase(Place{0, 13});
        words_.erase(Place{0, 14});
    }
}

std::optional<std::uint16_t> DumpBus::mmdRead(const Register& reg) {
    if (!mmd_ || reg.device || page_ != 0 || (reg.number != 13 && reg.number != 14)) return std::nullopt;
    if (reg.number == 13) return control_;
    const unsigned device = control_ & 0x1f, function = control_ >> 14;
    if (function == 0) return address_[device];
    const std::uint16_t word = mmdData();
    if (function == 2) ++address_[device];  // data, post-increment on reads and writes
    return word;
}

bool DumpBus::mmdWrite(const Register& reg, std::uint16_t word) {
    if (!mmd_ || reg.device || page_ != 0 || (reg.number != 13 && reg.number != 14)) return false;
    if (reg.number == 13) {
        control_ = word;
        return true;
    }
    const unsigned device = control_ & 0x1f, function = control_ >> 14;
    if (function == 0) {
        address_[device] = word;
        return true;
    }
    mmdData() = word;
    if (function >= 2) ++address_[device];  // data, post-increment on writes
    return true;
}

std::uint16_t& DumpBus::mmdData() {
    const unsigned device = control_ & 0x1f;
    return at(Register{address_[device], static_cast<std::uint16_t>(device)});
}

std::uint16_t& DumpBus::at(const Register& reg) {
    const Hal& hal = halConstants();
    Place place{page_, reg.number};
    if (reg.device) {
        place = {0, reg.number, *reg.device};
        const std::uint32_t first = 0x8000;
        if (words_.find(place) == words_.end() && *reg.device == hal.cl45Device && reg.number >= first) {
            place = {(reg.number - first) / 32, (reg.number - first) % 32};  // a page's flat address
        }
    }
    if (place == pagePlace_ || (!reg.device && reg.number == hal.pageOffset)) return page_;
    const auto word = words_.find(place);
    if (word == words_.end()) throw Refused(concat(name_, ": the dump holds no register at ", place.text()));
    return word->second;
}

std::uint16_t DumpBus::read(unsigned, const Register& reg) {
    if (const std::optional<std::uint16_t> word = mmdRead(reg)) return *word;
    return at(reg);
}

void DumpBus::write(unsigned, const Register& reg, std::uint16_t word) {
    if (!mmdWrite(reg, word)) at(reg) = word;
}

std::string DumpBus::text() const {
    std::map<Place, std::uint16_t> words = words_;
    if (pageHeld_ || page_ != 0) words.emplace(pagePlace_, page_);
    if (mmd_) {
        words.emplace(Place{0, 13}, control_);
        words.emplace(Place{0, 14}, address_[control_ & 0x1f]);
    }
    std::string out = opening_;
    for (const auto& [place, word] : words) {
        if (format_ == Format::mdio && !place.device) appendMdioLine(out, place.offset, word);
        else appendPlaceLine(out, place, word);
    }
    return out;
}

}  // namespace phyreg
