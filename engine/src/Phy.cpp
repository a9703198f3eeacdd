#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Number.h>
#include <phyreg/Phy.h>
#include <phyreg/Quote.h>

#include <ZovIvidov/Layout.h>

#include <Qim/Exception.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace phyreg {

namespace {

ZovIvidov::Clause22Address placeOf(const Entry& entry) {
    return {static_cast<Qim::U8>(entry.page), static_cast<Qim::U8>(entry.offset)};
}

}  // namespace

Phy::Phy(Device& device, bool cl45, Trace trace)
    : device_(device), trace_(std::move(trace)), access_(accessOver(cl45)) {}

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
    return ZovIvidov::PageSafeAccess([this](unsigned reg) { return busRead({static_cast<std::uint16_t>(reg), {}}); },
                                     [this](unsigned reg, std::uint16_t word) {
                                         return busWrite({static_cast<std::uint16_t>(reg), {}}, word);
                                     });
}

int Phy::busRead(const Register& reg) {
    try {
        const std::uint16_t word = device_.bus->read(device_.phy, reg);
        if (trace_) trace_({false, device_.phy, reg, word, false});
        return word;
    } catch (...) {
        if (trace_) trace_({false, device_.phy, reg, 0, true});
        throw;
    }
}

int Phy::busWrite(const Register& reg, std::uint16_t word) {
    try {
        device_.bus->write(device_.phy, reg, word);
        if (trace_) trace_({true, device_.phy, reg, word, false});
        return 0;
    } catch (...) {
        if (trace_) trace_({true, device_.phy, reg, word, true});
        throw;
    }
}

std::uint16_t Phy::readWord(const Entry& entry) { return access_.read(placeOf(entry)).value(); }

std::vector<ZovIvidov::AccessResult> Phy::readWords(const std::vector<const Entry*>& entries) {
    std::vector<ZovIvidov::Clause22Address> places;
    places.reserve(entries.size());
    for (const Entry* e : entries) places.push_back(placeOf(*e));
    return access_.read(places);
}

void Phy::writeWord(const Entry& entry, std::uint16_t word) { access_.write(placeOf(entry), word).value(); }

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
    auto putBack = [&] {
        const ZovIvidov::AccessResult restored = phy.restore();
        if (restored) return true;
        notPutBack(concat("the page register was not put back to ", hex(phy.found().value_or(0), 4), ": ",
                          failureOf(restored)));
        return false;
    };
    try {
        body();
    } catch (...) {
        putBack();
        throw;
    }
    return putBack();
}

std::vector<const Entry*> wholeMap() {
    std::vector<const Entry*> entries;
    for (const Entry& e : defaultMap()) entries.push_back(&e);
    return entries;
}

std::vector<Record> readRecords(Phy& phy, const std::vector<const Entry*>& entries, Decoder& decoder) {
    const std::vector<ZovIvidov::AccessResult> words = phy.readWords(entries);
    std::vector<Record> records(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        if (words[i]) decoder.decode(records[i], Place{e.page, e.offset}, words[i].word());
        else records[i] = failedRecord(e, failureOf(words[i]));
    }
    return records;
}

void checkWrite(const WriteRequest& request) {
    const Entry& entry = *request.entry;
    if (request.word) {
        try {
            ZovIvidov::checkedRegisterWord(*request.word);
        } catch (const Qim::RangeException& e) {
            std::throw_with_nested(Refused(concat(e.message().view(), " (", entry.name, "=WORD)")));
        }
        return;
    }
    if (entry.type == nullptr) {
        throw Refused(concat(entry.name, " has no modelled register type: write its whole word, ", entry.name,
                             "=WORD"));
    }
    for (const Assignment& a : request.writes) {
        const ZovIvidov::FieldLayout* field = entry.layout->field(a.attribute());
        if (field == nullptr || !ZovIvidov::isReadOnly(field->access)) continue;
        throw Refused(concat(entry.layout->shortName, " ", field->name, " is read-only (",
                             ZovIvidov::accessName(field->access), "): nothing written"));
    }
    assignToWord(*entry.type, 0, request.writes);
}

namespace {

// The fields that changed or read back differently, and a warning for each
// one written that reads back differently and that the PHY does not change
// by itself; for a whole word also for the bits no field names.
void compare(WriteResult& w) {
    std::uint32_t named = 0;
    for (std::size_t i = 0; i < w.after.fields.size(); ++i) {
        const FieldValue &before = w.before.fields[i], &after = w.after.fields[i], &back = w.back.fields[i];
        named |= after.layout->mask;
        const bool changed = before.number != after.number, differs = after.number != back.number;
        if (!changed && !differs) continue;
        w.shown.push_back(i);
        if (!w.dryRun && differs && (after.layout->mask & w.bits) != 0 &&
            !ZovIvidov::changesByItself(after.layout->access)) {
            w.warnings.push_back({after.layout, std::string(after.text()), std::string(back.text()), 0});
        }
    }
    if (w.dryRun) return;
    if (w.entry->type == nullptr) {
        if (w.readBack != w.written) w.warnings.push_back({nullptr, hex(w.written, 4), hex(w.readBack, 4), 0});
        return;
    }
    const std::uint32_t unnamed = (w.written ^ w.readBack) & w.bits & ~named & 0xffffu;
    if (w.whole && unnamed != 0) w.warnings.push_back({nullptr, hex(w.written, 4), hex(w.readBack, 4), unnamed});
}

}  // namespace

WriteResult writeRegister(Phy& phy, const WriteRequest& request, Decoder& decoder) {
    const Entry& entry = *request.entry;
    WriteResult w{&entry, request.word.has_value(), request.dryRun, 0, 0, 0, 0xffff, {}, {}, {}, {}, {}};
    w.old = phy.readWord(entry);
    w.written = static_cast<std::uint16_t>(request.word.value_or(0));
    if (!request.word) w.written = static_cast<std::uint16_t>(assignToWord(*entry.type, w.old, request.writes, &w.bits));
    w.readBack = w.written;
    if (!request.dryRun) {
        phy.writeWord(entry, w.written);
        w.readBack = phy.readWord(entry);
    }
    const Place place{entry.page, entry.offset};
    decoder.decode(w.before, place, w.old);
    decoder.decode(w.after, place, w.written);
    decoder.decode(w.back, place, w.readBack);
    compare(w);
    return w;
}

std::string snapshotDate() {
    std::time_t seconds = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        const std::string_view text(epoch);
        long long given = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), given);
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || given < 0) {
            throw Refused(concat("SOURCE_DATE_EPOCH is not a number of seconds: ", quote(text)));
        }
        seconds = static_cast<std::time_t>(given);
    }
    std::tm utc{};
    char date[64];
    if (gmtime_r(&seconds, &utc) == nullptr || std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) {
        throw Refused("SOURCE_DATE_EPOCH is beyond the dates a snapshot can carry");
    }
    return date;
}

std::string snapshotText(const Device& device, std::string_view date, const std::vector<Record>& records) {
    std::string text = concat("# phyreg snapshot of ", quote(device.interface), ", PHY address ", decimal(device.phy),
                              ", ", date, "\n");
    for (const Record& r : records) {
        if (!r.place) continue;
        if (r.failed()) {
            text.append(concat("# ", decimal(r.place->page), ":", decimal(r.place->offset), " not read: ",
                               r.error, "\n"));
            continue;
        }
        appendDumpLine(text, r.place->page, r.place->offset, static_cast<std::uint16_t>(r.word));
    }
    return text;
}

}  // namespace phyreg
