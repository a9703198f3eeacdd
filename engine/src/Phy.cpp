// SPDX-License-Identifier: MIT
#include "Traced.h"

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Phy.h>
#include <phyreg/Quote.h>
#include <phyreg/Signals.h>

#include <ZovIvidov/HalConstants.h>
#include <ZovIvidov/Layout.h>

#include <Qim/Exception.h>

#include <algorithm>
#include <cstring>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace phyreg {

namespace {

// The caller's trace with its warnings beside it: Phy's layout is part of
// the library's interface (docs/abi.md), so the sink lives in a member it
// has.
struct TraceAndWarn {
    Trace trace;
    Warn warn;
    void operator()(const BusAccess& access) const {
        if (trace) trace(access);
    }
};

void warn(const Trace& sinks, const std::string& message) {
    if (const TraceAndWarn* s = sinks.target<TraceAndWarn>(); s != nullptr && s->warn) s->warn(message);
}

// 0:14 in Clause 22 form: register 14 of the MMD window, as it stands.
bool isWindowData(const Place& place, bool cl45) {
    return !cl45 && !place.device && place.page == 0 && place.offset == 14;
}

// An access of 0:14 as it stands, register 13 read first (its failure the
// access's, 14 untouched): a warning when the access moved the address of
// the device 13 names, a read with post-increment on read and write, a
// write with either post-increment.
ZovIvidov::AccessResult windowData(ZovIvidov::PageSafeAccess& access, const Trace& sinks,
                                   std::optional<std::uint16_t> written) {
    const ZovIvidov::AccessResult control = access.read(ZovIvidov::Clause22Address(0, 13));
    if (!control) return control;
    const ZovIvidov::Clause22Address data(0, 14);
    ZovIvidov::AccessResult r = written ? access.write(data, *written) : access.read(data);
    const unsigned function = control.word() >> 14;
    if (r && (function == 2 || (function == 3 && written))) {
        warn(sinks, concat("register 13 is ", hex(control.word(), 4), ", data with post-increment",
                           function == 3 ? " on write" : "", ": this ", written ? "write" : "read",
                           " of 0:14 moved device ", decimal(control.word() & 0x1fu), "'s address on by one"));
    }
    return r;
}

}  // namespace

Phy::Phy(Device& device, const Model& model, bool cl45, Trace trace) : Phy(device, model, cl45, std::move(trace), {}) {}

Phy::Phy(Device& device, const Model& model, bool cl45, Trace trace, Warn warn)
    : device_(device), model_(model), cl45_(cl45), trace_(TraceAndWarn{std::move(trace), std::move(warn)}),
      access_(accessOver(cl45)) {}

ZovIvidov::PageSafeAccess Phy::accessOver(bool cl45) {
    if (cl45) {
        return ZovIvidov::PageSafeAccess::clause45(
            [this](unsigned dev, unsigned reg) {
                return busRead({static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(dev)});
            },
            [this](unsigned dev, unsigned reg, std::uint16_t word) {
                return busWrite({static_cast<std::uint16_t>(reg), static_cast<std::uint16_t>(dev)}, word);
            });
    }
    auto read = [this](unsigned reg) { return busRead({static_cast<std::uint16_t>(reg), {}}); };
    auto write = [this](unsigned reg, std::uint16_t word) { return busWrite({static_cast<std::uint16_t>(reg), {}}, word); };
    if (!model_.paged()) return ZovIvidov::PageSafeAccess::unpaged(read, write);
    ZovIvidov::HalConstants hal;
    hal.pageOffsetIs(static_cast<Qim::U16>(*model_.pageRegister()));
    return ZovIvidov::PageSafeAccess(read, write, hal);
}

int Phy::busRead(const Register& reg) { return tracedRead(*device_.bus, device_.phy, reg, trace_); }

int Phy::busWrite(const Register& reg, std::uint16_t word) {
    tracedWrite(*device_.bus, device_.phy, reg, word, trace_);
    return 0;
}

namespace {

// Page and offset must fit in 8 bits, as the casts keep no more than that.
ZovIvidov::Clause22Address clause22(const Place& place) {
    return {static_cast<Qim::U8>(place.page), static_cast<Qim::U8>(place.offset)};
}

}  // namespace

// With Clause 45 a Clause 22 place is reached at the compiled family's flat
// address (toCl45), which is a paged model's; a model without pages has
// none, and nothing is read there.
void Phy::checkReachable(const Place& place) const {
    if (cl45_ && !place.device && !model_.paged()) {
        throw Refused(concat(place.text(), " is a Clause 22 register: with Clause 45 (--cl45) model ", model_.name(),
                             ", which has no pages, reaches Clause 45 registers (DEV.REG) alone"));
    }
}

std::uint16_t Phy::readWord(const Place& place) {
    checkReachable(place);
    if (isWindowData(place, cl45_)) return windowData(access_, trace_, std::nullopt).value();
    if (place.device) return access_.readMmd(*place.device, static_cast<Qim::U16>(place.offset)).value();
    return access_.read(clause22(place)).value();
}

std::vector<ZovIvidov::AccessResult> Phy::readWords(const std::vector<Place>& places) {
    std::vector<ZovIvidov::Clause22Address> pages;
    std::vector<std::size_t> paged;
    std::vector<ZovIvidov::AccessResult> words(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].device || isWindowData(places[i], cl45_)) continue;
        try {
            checkReachable(places[i]);
        } catch (const Refused&) {
            words[i] = ZovIvidov::AccessResult::failed(std::current_exception());
            continue;
        }
        pages.push_back(clause22(places[i]));
        paged.push_back(i);
    }
    const std::vector<ZovIvidov::AccessResult> read = access_.read(pages);
    for (std::size_t i = 0; i < paged.size(); ++i) words[paged[i]] = read[i];
    // Then on page 0: 0:14 (register 13 read before each), and the Clause
    // 45 places.
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (isWindowData(places[i], cl45_)) words[i] = windowData(access_, trace_, std::nullopt);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].device) words[i] = access_.readMmd(*places[i].device, static_cast<Qim::U16>(places[i].offset));
    }
    return words;
}

void Phy::writeWord(const Place& place, std::uint16_t word) {
    checkReachable(place);
    if (isWindowData(place, cl45_)) windowData(access_, trace_, word).value();
    else if (place.device) access_.writeMmd(*place.device, static_cast<Qim::U16>(place.offset), word).value();
    else access_.write(clause22(place), word).value();
}

std::optional<std::uint32_t> devicesInPackage(Phy& phy, const std::vector<unsigned>& devices) {
    if (!phy.clause45()) return std::nullopt;
    for (const unsigned device : devices) {
        const std::vector<ZovIvidov::AccessResult> words = phy.readWords({Place::mmd(device, 5), Place::mmd(device, 6)});
        if (!words[0] || !words[1]) continue;
        const std::uint32_t both = std::uint32_t{words[1].value()} << 16 | words[0].value();
        if (both != 0 && both != 0xffffffff) return both;
    }
    return std::nullopt;
}

std::optional<Package> readPackage(Phy& phy) {
    const std::optional<std::uint32_t> present = devicesInPackage(phy, {1, 3, 4, 7});
    if (!present) return std::nullopt;
    Package package{*present, {}};
    for (unsigned device = 1; device < 32; ++device) {
        if ((*present >> device & 1) == 0) continue;
        PackageDevice& d = package.devices.emplace_back(PackageDevice{device, std::nullopt, {}});
        const std::vector<ZovIvidov::AccessResult> words = phy.readWords({Place::mmd(device, 2), Place::mmd(device, 3)});
        if (!words[0] || !words[1]) d.error = failureOf(words[0] ? words[1] : words[0]);
        else d.identity = Identity{std::uint32_t{words[0].word()} << 16 | words[1].word()};
    }
    return package;
}

std::vector<Target> wholeMap(Phy& phy) {
    const Model& model = phy.model();
    std::vector<unsigned> devices;  // the model's, in order
    for (const Description* d : model.registers()) {
        const Place* p = d->place();
        if (p != nullptr && p->device && std::find(devices.begin(), devices.end(), *p->device) == devices.end()) {
            devices.push_back(*p->device);
        }
    }
    const std::uint32_t present = devices.empty() ? 0 : devicesInPackage(phy, devices).value_or(0);
    std::vector<Target> targets;
    for (const Description* d : model.registers()) {
        const Place* p = d->place();
        if (p == nullptr || !d->readWhole) continue;
        const bool read = p->device ? *p->device < 32 && (present >> *p->device & 1) != 0
                                    : !(phy.clause45() && !model.paged());
        if (read) targets.push_back(targetOf(*d));
    }
    return targets;
}

// The message is had by provoking the exception and catching it. An empty string means that the
// result was no failure.
std::string failureOf(const ZovIvidov::AccessResult& result) {
    try {
        result.value();
    } catch (const Qim::Exception& e) {
        return std::string(e.message().view());
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

bool onPhy(Phy& phy, const std::function<void()>& body, const std::function<void(const std::string&)>& notPutBack) {
    const HeldSignals held;
    auto putBack = [&] {
        // What was found, said on failure: putting back forgets it.
        const std::uint16_t control = phy.mmdControlFound().value_or(0), address = phy.mmdAddressFound().value_or(0);
        const std::uint16_t page = phy.found().value_or(0);
        bool done = true;
        auto tried = [&](const ZovIvidov::AccessResult& r, const std::string& what, std::uint16_t word) {
            if (r) return;
            notPutBack(concat(what, " was not put back to ", hex(word, 4), ": ", failureOf(r)));
            done = false;
        };
        tried(phy.restoreMmdAddress(), concat("device ", decimal(control & 0x1fu), "'s address"), address);
        tried(phy.restoreMmdControl(), "register 13", control);
        tried(phy.restorePage(), "the page register", page);
        return done;
    };
    try {
        body();
    } catch (...) {
        putBack();
        throw;
    }
    return putBack();
}

std::vector<Record> readRecords(Phy& phy, const std::vector<Target>& targets) {
    std::vector<Place> places;
    for (const Target& t : targets) places.push_back(t.place);
    const std::vector<ZovIvidov::AccessResult> words = phy.readWords(places);
    Decoder decoder(phy.model());
    std::vector<Record> records(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (words[i]) decoder.decode(records[i], targets[i].place, words[i].word());
        else records[i] = failedRecord(phy.model(), targets[i], failureOf(words[i]));
    }
    return records;
}

bool holdsLatched(const Record& record) {
    if (record.failed()) return false;
    return std::any_of(record.fields.begin(), record.fields.end(),
                       [](const FieldValue& f) { return ZovIvidov::holdsLatched(f.field->access, f.number); });
}

std::vector<std::optional<Record>> readLatchedAgain(Phy& phy, const std::vector<Target>& targets,
                                                    const std::vector<Record>& records) {
    std::vector<std::optional<Record>> again(records.size());
    if (phy.device().dump != nullptr) return again;
    std::vector<Target> latched;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!holdsLatched(records[i])) continue;
        latched.push_back(targets[i]);
        at.push_back(i);
    }
    if (latched.empty()) return again;
    std::vector<Record> now = readRecords(phy, latched);
    for (std::size_t k = 0; k < at.size(); ++k) {
        const Record& first = records[at[k]];
        if (now[k].failed() || now[k].word != first.word) again[at[k]] = std::move(now[k]);
    }
    return again;
}

std::string labelOf(const Target& target) {
    return target.description ? target.description->name : target.place.text();
}

namespace {

// Registers 2 and 3 of `device` (Clause 22 for none), each read by `read`;
// none, with `error` saying why, when either cannot be read.
template <class Read>
std::optional<Identity> identityAt(std::optional<std::uint16_t> device, Read read, std::string* error) {
    std::uint32_t words[2] = {};
    for (const std::uint16_t reg : {2, 3}) {
        try {
            words[reg - 2] = read(Register{reg, device});
        } catch (...) {
            if (error != nullptr) *error = failureOf(ZovIvidov::AccessResult::failed(std::current_exception()));
            return std::nullopt;
        }
    }
    return Identity{words[0] << 16 | words[1]};
}

}  // namespace

std::uint16_t Phy::readAsItStands(const Register& reg) {
    const int word = busRead(reg);
    if (word < 0) throw ZovIvidov::AccessError(word);
    return static_cast<std::uint16_t>(word);
}

std::optional<Identity> readIdentity(Phy& phy, std::string* error) {
    if (phy.clause45()) {
        // Clause 22's registers 2 and 3 where the PHY answers there, else
        // device 1's.
        auto raw = [&](const Register& r) { return phy.readAsItStands(r); };
        std::string ignored;
        if (const auto c22 = identityAt(std::nullopt, raw, &ignored); c22 && c22->answers()) return c22;
        return identityAt(std::uint16_t{1}, raw, error);
    }
    const std::vector<ZovIvidov::AccessResult> words = phy.readWords({Place(0, 2), Place(0, 3)});
    for (const ZovIvidov::AccessResult& w : words) {
        if (w) continue;
        if (error != nullptr) *error = failureOf(w);
        return std::nullopt;
    }
    return Identity{std::uint32_t{words[0].word()} << 16 | words[1].word()};
}

std::optional<Identity> probeIdentity(Device& device, bool cl45, const Trace& trace) {
    if (device.dump != nullptr) {
        const std::optional<Identity> c22 = identityOf(device.dump->words());
        if (!cl45 || (c22 && c22->answers())) return c22;
        const auto& words = device.dump->words();
        const auto high = words.find(Place::mmd(1, 2)), low = words.find(Place::mmd(1, 3));
        if (high == words.end() || low == words.end()) return c22;
        return Identity{std::uint32_t{high->second.word} << 16 | low->second.word};
    }
    auto read = [&](const Register& r) { return tracedRead(*device.bus, device.phy, r, trace); };
    const std::optional<Identity> c22 = identityAt(std::nullopt, read, nullptr);
    if (!cl45 || (c22 && c22->answers())) return c22;
    return identityAt(std::uint16_t{1}, read, nullptr);
}

void checkAnswers(const Device& device, const Identity& identity) {
    if (identity.answers()) return;
    throw Refused(concat("no PHY answers at ", escaped(device.interface), " address ", decimal(device.phy),
                         " (identifier ", hex(identity.identifier, 8), ")"));
}

std::optional<Identity> identityOf(const std::map<Place, LoadedDump::Word>& words) {
    const auto high = words.find(Place(0, 2)), low = words.find(Place(0, 3));
    if (high == words.end() || low == words.end()) return std::nullopt;
    return Identity{std::uint32_t{high->second.word} << 16 | low->second.word};
}

std::optional<Identity> identityOf(const LoadedDump& dump) { return identityOf(dump.words); }

void checkWrite(const WriteRequest& request) {
    const std::string label = labelOf(request.target);
    const Description* d = request.target.description;
    // A whole word, as NAME=WORD or value=WORD, to a register whose every
    // field software cannot write.
    auto wholeWord = [d] {
        if (d == nullptr || !d->modelled() || d->fields.empty()) return;
        std::string kinds;
        for (const Field& f : d->fields) {
            if (!ZovIvidov::isReadOnly(f.access)) return;
            const std::string_view kind = ZovIvidov::accessName(f.access);
            if (kinds.find(kind) == std::string::npos) kinds.append(kinds.empty() ? "" : ", ").append(kind);
        }
        throw Refused(concat(d->shortName, " is read-only (", kinds, "): nothing written"));
    };
    if (request.word) {
        try {
            ZovIvidov::checkedRegisterWord(*request.word);
        } catch (const Qim::RangeException& e) {
            std::throw_with_nested(Refused(concat(e.message().view(), " (", label, "=WORD)")));
        }
        wholeWord();
        return;
    }
    if (d == nullptr || !d->modelled()) {
        throw Refused(concat(label, " has no modelled register type: write its whole word, ", label, "=WORD"));
    }
    for (const Assignment& a : request.writes) {
        if (d->attributeNamed(a.attribute()) == "value") wholeWord();
        const Field* field = d->field(d->attributeNamed(a.attribute()));
        if (field == nullptr || !ZovIvidov::isReadOnly(field->access)) continue;
        throw Refused(concat(d->shortName, " ", field->name, " is read-only (", ZovIvidov::accessName(field->access),
                             "): nothing written"));
    }
    assignToWord(*d, 0, request.writes);
}

namespace {

// The fields that changed or read back differently, and a warning for each
// one written that reads back differently and that the PHY does not change
// by itself; for a whole word also for the bits no field names.
void compare(WriteResult& w) {
    for (std::size_t i = 0; i < w.after.fields.size(); ++i) {
        const FieldValue &before = w.before.fields[i], &after = w.after.fields[i], &back = w.back.fields[i];
        const bool changed = before.number != after.number, differs = after.number != back.number;
        if (!changed && !differs) continue;
        w.shown.push_back(i);
        // A read-only field a whole word changes is readOnlyChanged's to say.
        const bool kept = w.whole && ZovIvidov::isReadOnly(after.field->access);
        if (!w.dryRun && differs && (after.field->mask & w.bits) != 0 && !kept &&
            !ZovIvidov::changesByItself(after.field->access)) {
            w.warnings.push_back({after.field, std::string(after.text()), std::string(back.text()), 0});
        }
    }
    if (w.dryRun) return;
    if (!w.after.modelled()) {
        if (w.readBack != w.written) w.warnings.push_back({nullptr, hex(w.written, 4), hex(w.readBack, 4), 0});
        return;
    }
    const std::uint32_t named = w.after.description->namedBits();
    const std::uint32_t unnamed = (w.written ^ w.readBack) & w.bits & ~named & 0xffffu;
    if (w.whole && unnamed != 0) w.warnings.push_back({nullptr, hex(w.written, 4), hex(w.readBack, 4), unnamed});
}

}  // namespace

WriteStopped::WriteStopped(const Target& target, std::optional<std::uint16_t> written, std::string cause)
    : Refused(concat(cause, "; ", written ? concat(labelOf(target), " ", hex(*written, 4), " written") : "nothing written")),
      target_(target), written_(written), cause_(std::move(cause)) {}

WriteStopped::~WriteStopped() = default;

std::string WriteStopped::reached() const {
    return written_ ? concat(labelOf(target_), " ", hex(*written_, 4), " written") : "nothing written";
}

namespace {

// The failure an access raised, as its message.
std::string currentFailure() { return failureOf(ZovIvidov::AccessResult::failed(std::current_exception())); }

// "a signal (Interrupt) came before the word went out".
void stopOnSignal(const Target& target, std::optional<std::uint16_t> written, std::string_view before) {
    if (const int signal = HeldSignals::pending(); signal != 0) {
        throw WriteStopped(target, written, concat("a signal (", strsignal(signal), ") came before ", before));
    }
}

}  // namespace

WriteResult writeRegister(Phy& phy, const WriteRequest& request) {
    Decoder decoder(phy.model());
    const Target& target = request.target;
    const Place& place = target.place;
    WriteResult w{target, request.word.has_value(), request.dryRun, 0, 0, 0, 0xffff, {}, {}, {}, {}, {}};
    try {
        w.old = phy.readWord(place);
    } catch (...) {
        throw WriteStopped(target, std::nullopt, currentFailure());
    }
    w.written = static_cast<std::uint16_t>(request.word.value_or(0));
    if (!request.word) {
        w.written = static_cast<std::uint16_t>(assignToWord(*target.description, w.old, request.writes, &w.bits));
    }
    w.readBack = w.written;
    if (!request.dryRun) {
        stopOnSignal(target, std::nullopt, "the word went out");
        try {
            phy.writeWord(place, w.written);
        } catch (...) {
            throw WriteStopped(target, std::nullopt, currentFailure());
        }
        stopOnSignal(target, w.written, "the read-back");
        try {
            w.readBack = phy.readWord(place);
        } catch (...) {
            throw WriteStopped(target, w.written, currentFailure());
        }
    }
    decoder.decode(w.before, place, w.old);
    decoder.decode(w.after, place, w.written);
    decoder.decode(w.back, place, w.readBack);
    compare(w);
    return w;
}

std::vector<const Field*> readOnlyChanged(const WriteResult& w) {
    std::vector<const Field*> fields;
    if (!w.whole || !w.after.modelled()) return fields;
    for (std::size_t i = 0; i < w.after.fields.size(); ++i) {
        const Field& f = *w.after.fields[i].field;
        if (ZovIvidov::isReadOnly(f.access) && ((w.old ^ w.written) & f.mask) != 0) fields.push_back(&f);
    }
    return fields;
}

std::string snapshotDate() {
    std::time_t seconds = std::time(nullptr);
    // SOURCE_DATE_EPOCH is the common convention for reproducible output; when set it replaces the
    // clock, and an empty value counts as unset.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        const std::string_view text(epoch);
        long long given = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), given);
        // from_chars stops at the first character it can't use and accepts a minus sign, so the
        // end position and the sign are checked too: 12x and -5 are both refused.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || given < 0) {
            throw Refused(concat("SOURCE_DATE_EPOCH is not a number of seconds: ", quote(text)));
        }
        seconds = static_cast<std::time_t>(given);
    }
    std::tm utc{};
    char date[64];
    // UTC, to agree with the Z in the format: 0 seconds gives 1970-01-01T00:00:00Z. strftime
    // returns 0 when the text doesn't fit.
    if (gmtime_r(&seconds, &utc) == nullptr || std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) {
        throw Refused("SOURCE_DATE_EPOCH is beyond the dates a snapshot can carry");
    }
    return date;
}

std::string snapshotText(const Device& device, std::string_view date, const std::optional<Identity>& identity,
                         const std::vector<Record>& records, const Model& model) {
    std::string text = concat("# phyreg snapshot of ", escaped(device.interface), ", PHY address ", decimal(device.phy),
                              ", ", date);
    if (identity) text.append(concat(", identifier ", hex(identity->identifier, 8)));
    text.push_back('\n');
    // Every line in the order of places, the identifier's registers among
    // them unless a record of the same place was read.
    std::vector<std::pair<Place, std::string>> lines;
    for (const Record& r : records) {
        if (!r.place) continue;
        std::string line;
        if (r.failed()) line = concat("# ", r.place->text(), " not read: ", r.error, "\n");
        else appendPlaceLine(line, *r.place, static_cast<std::uint16_t>(r.word), &model);
        lines.emplace_back(*r.place, std::move(line));
    }
    if (identity) {
        for (const auto& [offset, word] : {std::pair{2u, identity->identifier >> 16}, {3u, identity->identifier & 0xffff}}) {
            const Place place(0, offset);
            if (std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.first == place; })) continue;
            std::string line;
            appendPlaceLine(line, place, static_cast<std::uint16_t>(word), &model);
            lines.emplace_back(place, std::move(line));
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [place, line] : lines) text.append(line);
    return text;
}

}  // namespace phyreg
