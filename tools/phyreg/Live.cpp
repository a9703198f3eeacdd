// The commands on a PHY: read, write and snapshot, through a device's bus
// and page-safe access (Phy.h).
#include "Assign.h"
#include "Commands.h"
#include "Concat.h"
#include "Errors.h"
#include "Names.h"
#include "Number.h"
#include "Phy.h"
#include "Quote.h"
#include "View.h"

#include <charconv>
#include <cstdlib>
#include <ctime>

namespace phyreg {

namespace {

std::vector<const Entry*> wholeMap() {
    std::vector<const Entry*> entries;
    // The pointers stay valid because defaultMap() returns a reference to one static list; binding
    // by reference matters here, as a copy of the entry would die with the loop step.
    for (const Entry& e : defaultMap()) entries.push_back(&e);
    return entries;
}

// The register's entry and address.
Document placeDocument(const Entry& entry) {
    Document document;
    document.add(Scalar{"entry", "entry", textCell(entry.name)});
    document.add(Scalar{"address", "address", placeCell(entry.page, entry.offset)});
    return document;
}

// The register type that lives there, or "not modelled" (JSON null).
Scalar entryTypeScalar(const Entry& entry) {
    // The null check has to come first, since typeScalar takes a reference.
    return entry.type ? typeScalar(*entry.type) : Scalar{"type", "type", noneCell("not modelled")};
}

// The register's place, then its type and word (and the attribute table of
// a modelled register), as decode shows a word.
Document registerDocument(const Entry& entry, std::uint16_t word) {
    Document document = placeDocument(entry);
    // Without a type there is nothing to split the word into, so the raw word is shown in place of
    // the attribute table.
    if (entry.type != nullptr) {
        addDescription(document, valueFromWord(*entry.type, word));
    } else {
        document.add(entryTypeScalar(entry));
        document.add(Scalar{"word", "word", wordCell(word)});
    }
    return document;
}

// "speed='copperSpeed1000m' link=1": the fields whose bits are not zero,
// then the register's computed values ("temperature=35 valid=True"); in
// JSON every field's and computed value's typed value by name.
Cell fieldsCell(const Entry& entry, std::uint16_t word) {
    if (entry.type == nullptr) return noneCell("");
    const View& view = View::of(*entry.type);
    // Readings run parallel to view.rows: readings[i] belongs to rows[i], which the loop below
    // relies on.
    const std::vector<Reading> readings = readAll(view, valueFromWord(*entry.type, word));
    Cell cell{{}, Json::object()};
    // Refers into the cell that is returned, so filling it fills the result.
    Json& json = std::get<Json>(cell.json);
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const AttributeRow& row = view.rows[i];
        // Keeps fields and computed values; other attribute rows are neither printed nor put into
        // the JSON.
        if (row.field == nullptr && row.kind != Kind::method) continue;
        const std::string_view name = row.named.attr->name().string().view();
        // Stored before the zero test below, so the JSON also holds the fields that the text
        // leaves out.
        json[std::string(name)] = valueAndText(readings[i])["value"];
        // The test is on the field's raw bits, not on its shown text. Computed values have no
        // field and so appear even when they are zero.
        if (row.field != nullptr && row.field->get(word) == 0) continue;
        if (!cell.text.empty()) cell.text.push_back(' ');
        cell.text.append(concat(name, "=", readings[i].shown()));
    }
    return cell;
}

// The type by the name the tool takes; in JSON by its full name.
Cell typeCell(const Entry& entry) {
    if (entry.type == nullptr) return noneCell();
    return {acceptedName(entry.type), Json(entry.type->fullName().charPtr())};
}

// What a write did: the words, and the bits it wrote.
struct Change {
    // A reference into the default map, which outlives the change.
    const Entry& entry;
    bool whole, dry;
    // In a dry run `back` stays 0 and means nothing; readers must check `dry` before using it.
    std::uint16_t old, written, back;
    // Register bits as a mask: 0xffff for a whole word, otherwise what assignAll returned.
    std::uint32_t bits;
};

// The fields that changed or read back differently, and a warning for each
// one written that reads back differently and that the PHY does not change
// by itself (its access kind says: LH, LL, RC, SC); for a whole word also
// for the bits no field names.
Table fieldsTable(const Change& w, std::vector<std::string>& warnings) {
    // Needs a modelled register; changeDocument calls this only when the type is not null.
    const QimType& type = *w.entry.type;
    const View& view = View::of(type);
    const std::vector<Reading> before = readAll(view, valueFromWord(type, w.old));
    const std::vector<Reading> after = readAll(view, valueFromWord(type, w.written));
    // A dry run has no word read back, so the written word stands in for it. `after` and `read`
    // then agree, and no field counts as differing.
    const std::vector<Reading> read = readAll(view, valueFromWord(type, w.dry ? w.written : w.back));
    std::vector<Column> columns = {{"id", "id"},     {"name", "name"},
                                   {"bits", "bits"}, {"old", "old"},
                                   {"written", w.dry ? "would write" : "written"}};
    // The same condition decides below whether a row gets its sixth cell; the two must stay in
    // step or the rows no longer fit the columns.
    if (!w.dry) columns.push_back({"readBack", "read back"});
    Table fields{"fields", std::move(columns), {}};
    std::uint32_t named = 0;
    for (std::size_t i = 0; i < view.rows.size(); ++i) {
        const AttributeRow& row = view.rows[i];
        if (row.field == nullptr) continue;
        // Gathered before the unchanged fields are skipped, so that `named` ends up covering every
        // field of the register.
        named |= row.mask;
        // Compares the values as shown: `changed` is old against written, `differs` is written
        // against read back.
        const bool changed = before[i].shown() != after[i].shown(), differs = after[i].shown() != read[i].shown();
        if (!changed && !differs) continue;
        const std::string_view name = row.named.attr->name().string().view();
        std::vector<Cell> cells = {numberCell(static_cast<std::uint64_t>(row.named.id)), textCell(std::string(name)),
                                   bitsCell(row.mask), readingCell(before[i]), readingCell(after[i])};
        if (!w.dry) cells.push_back(readingCell(read[i]));
        fields.rows.push_back(std::move(cells));
        // A field outside the written bits may differ without a warning, as may one that changes
        // by itself. A self-clearing bit written 1 that reads back 0 gets its row in the table but
        // does not make the command fail.
        if (differs && (row.mask & w.bits) != 0 && !ZovIvidov::changesByItself(row.field->access)) {
            warnings.push_back(concat("warning: ", w.entry.name, " ", name, " was written ", after[i].shown(),
                                      " and reads back ", read[i].shown()));
        }
    }
    // The bits that read back differently, were written, and belong to no field. With written
    // 0x1234, back 0x1230, bits 0xffff and fields covering 0xfff0, the exclusive or gives 0x0004,
    // and bit 2 is reported.
    const std::uint32_t unnamed = (w.written ^ w.back) & w.bits & ~named & 0xffff;
    // The dry-run test is needed here, because `back` is then 0 and each unnamed bit written as 1
    // would look lost.
    if (!w.dry && w.whole && unnamed != 0) {
        warnings.push_back(concat("warning: ", w.entry.name, " bits ", bitsCell(unnamed).text,
                                  ", which no field names, were written ", hex(w.written, 4), " and read back ",
                                  hex(w.back, 4)));
    }
    return fields;
}

// The register, its old, written and read-back words, and its fields.
Document changeDocument(const Change& w, std::vector<std::string>& warnings) {
    Document document = placeDocument(w.entry);
    document.add(entryTypeScalar(w.entry));
    document.add(Scalar{"old", "old", wordCell(w.old)});
    document.add(Scalar{"written", w.dry ? "would write" : "written", wordCell(w.written)});
    if (!w.dry) document.add(Scalar{"readBack", "read back", wordCell(w.back)});
    // A modelled register is compared field by field, which allows for fields that change by
    // themselves. Without a type no access kinds are known, so any difference between the words is
    // a warning.
    if (w.entry.type != nullptr) {
        document.add(fieldsTable(w, warnings));
    } else if (!w.dry && w.back != w.written) {
        warnings.push_back(concat("warning: ", w.entry.name, " was written ", hex(w.written, 4), " and reads back ",
                                  hex(w.back, 4)));
    }
    return document;
}

// An assignment to a field the PHY does not let software write (RO, LH, LL,
// RC) is refused before the bus is touched.
void refuseReadOnly(const Entry& entry, const std::vector<Assignment>& writes) {
    // All assignments are checked before the caller goes on, so one read-only field refuses the
    // whole command, including its writable fields.
    for (const Assignment& a : writes) {
        const ZovIvidov::FieldLayout* field = entry.layout->field(a.attribute());
        if (field == nullptr || !ZovIvidov::isReadOnly(field->access)) continue;
        throw Refused(concat(entry.layout->shortName, " ", field->name, " is read-only (",
                             ZovIvidov::accessName(field->access), "): nothing written"));
    }
}

// The time a snapshot is dated: now, or SOURCE_DATE_EPOCH when it is set.
std::string snapshotDate() {
    std::time_t seconds = std::time(nullptr);
    // An empty variable counts as unset, and the current time is kept.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        const std::string_view text(epoch);
        long long given = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), given);
        // The whole text must be one number: from_chars stops at the first character that does not
        // fit, so "12x" leaves `end` short of the end and is refused. It does accept a minus sign,
        // hence the test for negative values.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || given < 0) {
            throw Refused(concat("SOURCE_DATE_EPOCH is not a number of seconds: ", quote(text)));
        }
        seconds = static_cast<std::time_t>(given);
    }
    std::tm utc{};
    char date[64];
    // gmtime_r fails when the year does not fit its int, and strftime returns 0 when the text does
    // not fit the buffer. Formatting in UTC keeps the date independent of the local time zone; 0
    // seconds gives 1970-01-01T00:00:00Z.
    if (gmtime_r(&seconds, &utc) == nullptr || std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) {
        throw Refused("SOURCE_DATE_EPOCH is beyond the dates a snapshot can carry");
    }
    return date;
}

}  // namespace

// With names after the device it prints one document per register; with none it reads the whole
// map into a single table.
int runRead(Context& c) {
    std::vector<const Entry*> entries;
    // Names are resolved before the device is opened, so a misspelt one is refused without
    // touching the PHY.
    for (std::size_t i = 1; i < c.arguments.size(); ++i) entries.push_back(&placedEntry(c.arguments[i]));
    // Remembered now, because the next line fills the list and would hide that no names were
    // given.
    const bool all = entries.empty();
    if (all) entries = wholeMap();
    Device device = openDevice(c, c.arguments[0]);
    std::vector<std::uint16_t> words;
    // One call reads all the registers, with words[i] belonging to entries[i]. When onPhy returns
    // false the words are still printed, and the failure shows in the exit status.
    const int status = onPhy(c, device, [&](Phy& phy) { words = phy.read(entries); }) ? 0 : 1;
    if (!all) {
        for (std::size_t i = 0; i < entries.size(); ++i) c.printer.print(registerDocument(*entries[i], words[i]));
        return status;
    }
    Table table{"registers",
                {{"entry", "entry"}, {"address", "address"}, {"word", "word"}, {"type", "type"}, {"fields", "fields"}},
                {}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        table.rows.push_back({textCell(e.name), placeCell(e.page, e.offset), wordCell(words[i]), typeCell(e),
                              fieldsCell(e, words[i])});
    }
    c.printer.print(Document().add(std::move(table)));
    return status;
}

// Takes either NAME=WORD, which replaces all 16 bits, or NAME with ATTR=VALUE arguments, which
// changes some fields of the word read from the PHY. Arguments, names and values are checked
// first, then the bus is used, then the result is reported.
int runWrite(Context& c) {
    const std::string& target = c.arguments[1];
    // The first '=' splits the target: "BMCR=0x1140" gives the name BMCR and the word 0x1140.
    const std::size_t eq = target.find('=');
    const bool whole = eq != std::string::npos;
    if (whole && c.arguments.size() > 2) throw UsageError("NAME=WORD writes a whole word: no ATTR=VALUE after it");
    if (!whole && c.arguments.size() < 3) {
        throw UsageError(concat("expected NAME=WORD, or NAME and ATTR=VALUE: ", quote(target)));
    }
    // Checked up front, so that an impossible --save is refused before anything is written.
    if (c.settings.save && (!c.arguments[0].starts_with("file:") || c.arguments[0] == "file:-")) {
        throw UsageError("--save writes back the file of a file:DUMP device");
    }
    const Entry& entry = placedEntry(whole ? target.substr(0, eq) : target);
    const std::vector<Assignment> writes = whole ? std::vector<Assignment>() : assignments(c.arguments, 2);
    std::uint32_t given = 0;
    if (whole) {
        given = parseWord(target.substr(eq + 1));
        if (given > 0xffff) {
            throw Refused(concat(tooWide(given), " (", entry.name, "=WORD)"));
        }
    } else if (entry.type == nullptr) {
        throw Refused(concat(entry.name, " has no modelled register type: write its whole word, ", entry.name,
                             "=WORD"));
    } else {
        refuseReadOnly(entry, writes);
        // A trial run on a zero word whose result is dropped; it is there for the exceptions that
        // a bad value raises. The real assignment happens later, on the word read from the PHY.
        assignAll(*entry.type, valueFromWord(*entry.type, 0), writes);  // refused before the PHY is touched
    }

    Device device = openDevice(c, c.arguments[0]);
    std::uint16_t old = 0, written = 0, back = 0;
    std::uint32_t bits = 0xffff;  // the bits the command wrote
    // The lambda stores its results in the variables above, which the report needs after the
    // access has ended.
    const bool restored = onPhy(c, device, [&](Phy& phy) {
        old = phy.read(entry);
        written = static_cast<std::uint16_t>(given);
        if (!whole) {
            // Starts from the word just read, so that fields not assigned keep their present bits.
            // assignAll changes `value` in place and must run before wordOf takes the new word.
            const Ptr<GenericIf> value = valueFromWord(*entry.type, old);
            bits = assignAll(*entry.type, value, writes);
            written = static_cast<std::uint16_t>(wordOf(value));
        }
        // A dry run has read the old word and worked out the new one by now; it leaves before the
        // only write.
        if (c.settings.dryRun) return;
        phy.write(entry, written);
        // Read again instead of assuming success, since the comparison of `back` with `written` is
        // what yields the warnings.
        back = phy.read(entry);
    });
    // The file is replaced only after a real write for which onPhy returned true.
    if (c.settings.save && !c.settings.dryRun && restored) c.io.save(device.file, device.dump->text());

    const Change change{entry, whole, c.settings.dryRun, old, written, back, bits};
    std::vector<std::string> warnings;
    const Document document = changeDocument(change, warnings);
    c.printer.print(document);
    // Warnings come after the document; the process's error() flushes standard output first, so
    // they also appear after it.
    for (const std::string& w : warnings) c.io.error(w);
    // A warning is enough for status 1, even though the write itself was carried out.
    return warnings.empty() && restored ? 0 : 1;
}

int runSnapshot(Context& c) {
    // Taken before the device is opened, so a bad SOURCE_DATE_EPOCH is refused without any bus
    // access.
    const std::string date = snapshotDate();
    Device device = openDevice(c, c.arguments[0]);
    const std::vector<const Entry*> entries = wholeMap();
    std::vector<std::uint16_t> words;
    const int status = onPhy(c, device, [&](Phy& phy) { words = phy.read(entries); }) ? 0 : 1;
    // The plain form is dump text, a comment line and then one line per register, and goes
    // straight to the output instead of through the printer.
    if (!c.settings.json && !c.settings.pretty) {
        std::string text = concat("# phyreg snapshot of ", quote(device.interface), ", PHY address ",
                                  decimal(device.phy), ", ", date, "\n");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Relies on `words` having the order of `entries`.
            appendDumpLine(text, entries[i]->page, entries[i]->offset, words[i]);
        }
        c.io.out().write(text);
        return status;
    }
    Table registers{"registers", {{"address", "address"}, {"entry", "entry"}, {"word", "word"}}, {}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        registers.rows.push_back(
            {placeCell(entries[i]->page, entries[i]->offset), textCell(entries[i]->name), numberCell(words[i])});
    }
    Document document;
    document.add(Scalar{"interface", "interface", textCell(device.interface)});
    document.add(Scalar{"phy", "phy", numberCell(device.phy)});
    document.add(Scalar{"date", "date", textCell(date)});
    c.printer.print(document.add(std::move(registers)));
    return status;
}

}  // namespace phyreg
