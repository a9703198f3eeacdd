// SPDX-License-Identifier: MIT
#include <phyreg/Concat.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Model.h>
#include <phyreg/Number.h>

#include <ZovIvidov/Layout.h>

#include <algorithm>
#include <iterator>

namespace phyreg {

// Serves a dump as if it were a PHY: reads and writes reach words in memory, and save puts the
// changed ones into the file's own text. The page register and registers 13 and 14 of page 0 are
// held apart as state, because they decide which word the next access reaches. Both directions try
// the 13/14 pair first and then look the register up with `at`. The words, length and hash from
// the first reading are kept, so that a save can find changed lines and notice a changed file.
DumpRefused::~DumpRefused() = default;

void requireWhole(LoadedDump& dump) {
    if (dump.refused == 0) return;
    const std::size_t n = dump.refused;
    // One refused line is enough to reject the dump. Its refusals are moved into the exception, so
    // the dump has lost them afterwards.
    throw DumpRefused(concat(dump.name, ": ", decimal(n), n == 1 ? " line" : " lines", " refused; the dump is not used"),
                      dump.name, std::move(dump.refusals), n);
}

namespace {

// A source read through, its bytes counted and hashed (64-bit FNV-1a) on
// the way: what a save checks the file against.
class Hashed : public Source {
public:
    explicit Hashed(Source& source) : source_(source) {}
    std::size_t read(char* into, std::size_t size) override {
        const std::size_t n = source_.read(into, size);
        // FNV-1a takes the XOR before the multiplication. The cast keeps a byte above 0x7f from
        // being sign-extended into the upper bits of the hash.
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(into[i])) * 0x100000001b3u;
        bytes += n;
        return n;
    }
    const std::string& name() const noexcept override { return source_.name(); }

    std::uint64_t bytes = 0, hash = 0xcbf29ce484222325u;

private:
    Source& source_;
};

}  // namespace

DumpBus::DumpBus(Source& source, const DumpOptions& options) : name_(source.name()) {
    Hashed hashed(source);
    // A dump refused is not used: read no further than its first refused line.
    LoadedDump dump = LoadedDump::readUntilRefused(hashed, options, [](const DumpLine& line) {
        ZovIvidov::checkedRegisterWord(line.word);
    });
    if (dump.refused != 0) {
        const std::size_t at = dump.refusals.front().number;
        throw DumpRefused(concat(dump.name, ": line ", decimal(at), " refused; the dump is not used"), dump.name,
                          std::move(dump.refusals), 1);
    }
    readSize_ = hashed.bytes;
    readHash_ = hashed.hash;
    if (dump.words.empty()) throw Refused(concat(name_, ": the dump holds no register"));
    format_ = dump.format;
    // An mdio dump's lines are all on its page, the page register's too.
    linePage_ = format_ == Format::mdio ? options.page.value_or(0) : 0;
    read_ = std::move(dump.words);
    use(builtin());
}

void DumpBus::use(const Model& model) {
    model_ = &model;
    pageRegister_ = model.pageRegister();
    pagePlace_ = {linePage_, pageRegister_.value_or(0)};
    words_.clear();
    page_ = 0;
    pageHeld_ = false;
    for (const auto& [place, word] : read_) {
        if (pageRegister_ && place == pagePlace_) {
            page_ = word.word;
            pageHeld_ = true;
        } else {
            words_.emplace(place, word.word);
        }
    }
    // Registers 13 and 14 as the dump has them: the control word, and the
    // address of the device it names.
    control_ = 0;
    std::fill(std::begin(address_), std::end(address_), std::uint16_t{0});
    const auto control = words_.find(Place{0, 13}), data = words_.find(Place{0, 14});
    if (control != words_.end()) control_ = control->second;
    if (data != words_.end() && control_ >> 14 == 0) address_[control_ & 0x1f] = data->second;
    words_.erase(Place{0, 13});
    words_.erase(Place{0, 14});
}

// Answers only for registers 13 and 14 on page 0; nullopt sends the caller on to `at`. A control
// word of 0x4007 splits into function 1 and device 7.
std::optional<std::uint16_t> DumpBus::mmdRead(const Register& reg) {
    if (reg.device || page_ != 0 || (reg.number != 13 && reg.number != 14)) return std::nullopt;
    if (reg.number == 13) return control_;
    const unsigned device = control_ & 0x1f, function = control_ >> 14;
    if (function == 0) return address_[device];
    // Read before the address moves on, since the address picks the word. If the dump lacks that
    // word this throws, and the address stays.
    const std::uint16_t word = mmdData();
    if (function == 2) ++address_[device];  // data, post-increment on reads and writes
    return word;
}

bool DumpBus::mmdWrite(const Register& reg, std::uint16_t word) {
    if (reg.device || page_ != 0 || (reg.number != 13 && reg.number != 14)) return false;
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
    // Function 3 moves the address on here but not in mmdRead; function 2 does so in both.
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
    if (pageRegister_ && (place == pagePlace_ || (!reg.device && reg.number == *pageRegister_))) return page_;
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

namespace {

// `line` with its word (the second word: PAGE:OFFSET WORD, REGISTER: WORD)
// written anew, every other byte as it was.
std::string withWord(std::string_view line, std::uint16_t word) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t at = 0;
    while (at < line.size() && blank(line[at])) ++at;
    while (at < line.size() && !blank(line[at])) ++at;  // the place
    while (at < line.size() && blank(line[at])) ++at;
    // Stopping at '#' and the line end keeps a comment joined to the word, and a CRLF, as they
    // were. "0:4 0x01e1 # x" with word 1 becomes "0:4 0x0001 # x".
    std::size_t end = at;
    while (end < line.size() && !blank(line[end]) && line[end] != '#' && line[end] != '\r' && line[end] != '\n') ++end;
    return concat(line.substr(0, at), hex(word, 4), line.substr(end));
}

}  // namespace

void DumpBus::write(Source& original, const UpdatedFile::Put& put) const {
    // The lines whose word changed, by number.
    std::map<std::size_t, std::uint16_t> changed;
    for (const auto& [place, was] : read_) {
        std::uint16_t now = was.word;
        if (pageRegister_ && place == pagePlace_) now = page_;
        else if (place == Place{0, 13}) now = control_;
        else if (place == Place{0, 14}) now = control_ >> 14 == 0 ? address_[control_ & 0x1f] : was.word;
        else if (const auto w = words_.find(place); w != words_.end()) now = w->second;
        if (now != was.word) changed.emplace(was.line, now);
    }
    std::vector<char> buffer(256 * 1024);
    std::size_t line = 1;
    std::string changing;  // the line being read whose word changed
    auto next = changed.begin();
    bool endsLine = true;
    for (std::size_t n; (n = original.read(buffer.data(), buffer.size())) > 0;) {
        std::string_view chunk(buffer.data(), n);
        endsLine = chunk.back() == '\n';
        while (!chunk.empty()) {
            if (next != changed.end() && next->first == line) {
                const std::size_t end = chunk.find('\n');
                changing.append(chunk.substr(0, end == std::string_view::npos ? chunk.size() : end + 1));
                if (end == std::string_view::npos) break;
                put(withWord(changing, next->second));
                changing.clear();
                chunk.remove_prefix(end + 1);
                ++line, ++next;
                continue;
            }
            // Unchanged up to the next changed line, or the whole chunk.
            std::size_t end = 0;
            while (end < chunk.size() && (next == changed.end() || line < next->first)) {
                const std::size_t newline = chunk.find('\n', end);
                if (newline == std::string_view::npos) {
                    end = chunk.size();
                    break;
                }
                end = newline + 1;
                ++line;
            }
            put(chunk.substr(0, end));
            chunk.remove_prefix(end);
        }
    }
    if (!changing.empty()) put(withWord(changing, next->second));  // the last line, without a newline
    if (pageRegister_ && !pageHeld_ && page_ != 0) {
        std::string added = endsLine ? "" : "\n";
        if (format_ == Format::mdio) appendMdioLine(added, pagePlace_.offset, page_);
        else appendPlaceLine(added, pagePlace_, page_, model_);
        put(added);
    }
}

void DumpBus::save(UpdatedFile& file) const {
    file.save([&](const UpdatedFile::Put& put) {
        const std::unique_ptr<Source> original = file.read();
        Hashed hashed(*original);
        write(hashed, put);
        // Can be tested only after `write` has read to the end, when every byte is counted.
        // Throwing inside the writer makes the save fail, so the file stays as it was.
        if (hashed.bytes != readSize_ || hashed.hash != readHash_) {
            throw Refused(concat(file.name(), " changed since it was read; not saved"));
        }
    });
}

}  // namespace phyreg
