// SPDX-License-Identifier: MIT
#include "cli/Commands.h"

#include "cli/Errors.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <limits>

namespace phyreg::cli {

namespace {

// The upper limit for commands that take a list. No argument count can be greater than this, so
// the maximum test in parseCommandLine never refuses for such a row.
constexpr std::size_t any = std::numeric_limits<std::size_t>::max();

// The function of a command, `int name(Context&)` in the command's own file
// under commands/, declared where its row names it.
#define PHYREG_RUN(name)                    \
    [](Context& context) {                  \
        int name(Context&);                 \
        return name(context);               \
    }

void setHelp(Settings& s, std::string_view) { s.help = true; }
void setVersion(Settings& s, std::string_view) { s.version = true; }
void setJson(Settings& s, std::string_view) { s.json = true; }
void setPretty(Settings& s, std::string_view) { s.pretty = true; }
void setTrace(Settings& s, std::string_view) { s.trace = true; }
void setCl45(Settings& s, std::string_view) { s.cl45 = true; }
void setDryRun(Settings& s, std::string_view) { s.dryRun = true; }
void setSave(Settings& s, std::string_view) { s.save = true; }
void setLong(Settings& s, std::string_view) { s.blocks = true; }
void setOnce(Settings& s, std::string_view) { s.once = true; }
void addModel(Settings& s, std::string_view value) {
    if (value.empty()) throw UsageError("--model takes a NAME or a FILE");
    s.models.emplace_back(value);
}

void setFormat(Settings& s, std::string_view value) {
    // The comparison is exact, so MDIO in capitals is refused. The format goes into the dump
    // settings, which openDevice also passes to the bus of a file: device; that is why read, write
    // and the other device commands accept it.
    if (value == "native") s.dump.format = Format::native;
    else if (value == "mdio") s.dump.format = Format::mdio;
    else throw UsageError(concat("unknown format: ", quote(value), " (native or mdio)"));
}

// A number of watch's, as a WORD.
std::uint64_t countOf(std::string_view option, std::string_view value) {
    // The option's name is passed in only for the message. The number may take any form of a WORD,
    // so 0x10 gives 16, and 0 is let through as well.
    try {
        return parseWord(value);
    } catch (const Refused& e) {
        // A bad number on the command line is a usage error, so the parser's Refused is changed to
        // that kind, with the option in front: "--count: " and then the reason.
        throw UsageError(concat("--", option, ": ", e.what()));
    }
}

void setInterval(Settings& s, std::string_view value) { s.interval = countOf("interval", value); }
void setCount(Settings& s, std::string_view value) {
    s.count = countOf("count", value);
    if (s.count == 0) throw UsageError(concat("--count: ", quote(value), " readings: give 1 or more"));
}

// A page as show takes one: 0-255.
void setPage(Settings& s, std::string_view value) {
    try {
        // Stored before it is checked, which does no harm to the result: a refused page throws out
        // of parseCommandLine, and the settings go with it.
        s.dump.page = parseWord(value);
        // parseWord alone would let a number such as 256 through. Offset 0 exists on every page,
        // so the check of this place judges the page only.
        checkPlace(Place(*s.dump.page, 0));
    } catch (const Refused& e) {
        // Covers both a text that is no number and a page out of range, and makes either a usage
        // error, as countOf does.
        throw UsageError(concat("--page: ", e.what()));
    }
}

}  // namespace

const std::vector<Command>& commands() {
    // Built whole at first use: the language makes that thread-safe.
    static const std::vector<Command> table = {
        {"types", "", "every registered type, by full name",
         "Lists the library's registered types by full name, in registration order, each\n"
         "register that IEEE 802.3 Clause 22 defines with its IEEE name beside it.",
         0, 0, PHYREG_RUN(runTypes)},
        {"decode", "TYPE WORD", "a register word as a table of fields",
         "Shows a word of a register (of the model: builtin, or --model's) or another\n"
         "number-form type (Address, PortId) in hexadecimal and decimal, then every\n"
         "attribute: id, name, kind, type, bit range, access kind (RW, RO, LH, LL, RC or\n"
         "SC, as the register's description gives it) and its text.  A register word is\n"
         "16 bits.",
         2, 2, PHYREG_RUN(runDecode)},
        {"show", "TYPE TEXT", "any value from its text form",
         "Reads a value from its text (a number for number-form types and enumerations)\n"
         "and shows every attribute read generically and every method without parameters\n"
         "called.",
         2, 2, PHYREG_RUN(runShow)},
        {"get", "TYPE TEXT ATTR", "one attribute's text",
         "Reads one attribute of a value (or calls a method without parameters) and prints\n"
         "its text; with --json the attribute with its typed value.",
         3, 3, PHYREG_RUN(runGet)},
        {"set", "TYPE TEXT ATTR=VALUE...", "write attributes by name",
         "Writes the attributes in order, each VALUE in the text form of the attribute's\n"
         "type (see VALUE), then prints the new value's text, the old and new word of a\n"
         "number-form type, and every attribute that changed.  A refused assignment is\n"
         "named.",
         3, any, PHYREG_RUN(runSet)},
        {"map", "", "the model's registers",
         "Lists the model's registers (builtin's, the default map, or --model's): id,\n"
         "entry, page, offset, Clause 45 address, the register type that lives there, or\n"
         "-, and its IEEE name.",
         0, 0, PHYREG_RUN(runMap)},
        {"layout", "TYPE", "a register's bit diagram",
         "Draws the bits of a register (or an Address), highest first in nibble groups,\n"
         "with one row per field showing the bits it spans, its access kind and, where the\n"
         "model knows it, what it is.",
         1, 1, PHYREG_RUN(runLayout)},
        {"dump", "[FILE]", "decode a register dump",
         "Decodes a register dump (standard input when FILE is absent or -) line by line\n"
         "as it is read: `PAGE:OFFSET WORD` and `DEV.REG WORD` lines (native), or\n"
         "`REGISTER: WORD` lines as mdio-tools' `mdio BUS DEV dump` prints them (mdio, on\n"
         "page 0 or --page).  Without --format the first line says which (standard error\n"
         "tells when it is mdio, or with --trace).  Numbers as for WORD, `#` comments and\n"
         "blank lines ignored.  Each word is decoded as the register the model places\n"
         "there (see MODEL), or reported as not modelled.  A malformed line is reported\n"
         "with its file and number on standard error (the first 20, then how many more);\n"
         "the rest are decoded and the exit status is 1.  With --json, one object a line.",
         0, 1, PHYREG_RUN(runDump)},
        {"diff", "A B", "compare two register dumps",
         "Reads two dumps (as dump reads them; - for standard input) and prints, for each\n"
         "register whose word changed, one line per changed field, `PAGE:OFFSET TYPE FIELD\n"
         "OLD -> NEW`, and each register found in one dump only; with --json one object\n"
         "per register.  Exit status 0 when the dumps hold the same words, 1 when they\n"
         "differ, 2 on trouble (a malformed line, an unreadable file, output that cannot\n"
         "be written, a usage error): then nothing is compared.",
         2, 2, PHYREG_RUN(runDiff), 2},
        {"read", "DEVICE [NAME...]", "a PHY's registers, decoded",
         "Reads each NAME's register off the PHY (a register of its model, see MODEL, at\n"
         "its place, or any place: PAGE:OFFSET, PAGE:FIRST-LAST, DEV.REG).  One register\n"
         "is shown as decode shows it, with its entry and address; a place the model has\n"
         "no register at shows its word.  Several, or a run, are one table, as the whole\n"
         "map is (--long: a block each).  Without NAME, the PHY's identity (registers 2\n"
         "and 3) and the whole map as one table, beside each register the fields whose\n"
         "bits are not 0 and its computed values (the temperature): the model's Clause 22\n"
         "registers but those read only when named (of the standard's, 0:11 to 0:14: a\n"
         "read of 0:14 moves the address it reaches), and with --cl45 its Clause 45\n"
         "registers of the devices the PHY has in its package (x.5 and x.6); without\n"
         "--cl45 a Clause 45 register is read when named, through registers 13 and 14.\n"
         "Reading clears what latches (access LH, LL, RC; layout shows them): of the\n"
         "standard's registers 0:1, 0:6 and 0:10, and x.1 and x.8 of each device, 3.22,\n"
         "3.33 and 7.33.  A register whose latched field holds what it latched (LL 0, LH\n"
         "1) is read again, as an engineer reads a status twice, and both are shown where\n"
         "they differ (\"linkStatusLl 0 (latched; now 1)\"; JSON \"now\"); a counter (RC)\n"
         "shows the first count, and --once reads each register once.  A register that\n"
         "cannot be read is shown with its message, the others still read, and the exit\n"
         "status is 1.",
         1, any, PHYREG_RUN(runRead)},
        {"write", "DEVICE NAME ATTR=VALUE...", "change a PHY's register by field",
         "Reads the register, writes the fields in order (as set does), writes the word\n"
         "back and reads it again; or, with NAME=WORD, writes a whole word (any place:\n"
         "PAGE:OFFSET=WORD, DEV.REG=WORD).  Shows the old, written and read-back words and\n"
         "every field that changed or reads back differently.  A field it wrote that reads\n"
         "back differently is a warning and exit status 1, unless the PHY changes it by\n"
         "itself (access LH, LL, RC or SC), as its model says.  A field that software\n"
         "cannot write (RO, LH, LL, RC) is refused before the PHY is written, and so is a\n"
         "whole word to a register of such fields alone; a whole word that changes a\n"
         "read-only field of another is written, with a warning naming it (status 0).  A\n"
         "write stopped midway, by a failed access or a signal, says first what reached\n"
         "the PHY (\"copperControl 0x1340 written\", or \"nothing written\"), then what\n"
         "stopped it, status 1; a signal then ends the tool as it would have (Ctrl-C:\n"
         "130).",
         2, any, PHYREG_RUN(runWrite)},
        {"snapshot", "DEVICE [NAME...]", "a PHY's registers as a dump",
         "Reads the PHY's identity and every register of its model, and each NAME's place\n"
         "besides, and prints a dump in the native format, after a comment naming the\n"
         "device, the PHY address, the date (SOURCE_DATE_EPOCH when it is set) and the\n"
         "identifier, for dump, diff and file: to read back; a register that cannot be\n"
         "read is a comment line, and the exit status is 1.",
         1, any, PHYREG_RUN(runSnapshot)},
        {"id", "DEVICE", "the PHY's identifier",
         "Reads registers 2 and 3 and shows the 32-bit identifier and its parts as IEEE\n"
         "802.3 22.2.4.3.1 splits it: the OUI (the identifier shifted right by 10: 22\n"
         "bits), the model number (register 3, bits 9..4) and the revision (bits 3..0), as\n"
         "numbers; and the model the PHY is decoded by, and why (see MODEL).  With --cl45\n"
         "the identifier is Clause 22's where the PHY answers there, else device 1's, and\n"
         "besides it the devices in the PHY's package (x.5 and x.6) and each one's\n"
         "identifier (x.2 and x.3).",
         1, 1, PHYREG_RUN(runId)},
        {"scan", "DEVICE", "the PHYs that answer on a device's bus",
         "Reads registers 2 and 3 at every PHY address of the device's bus, 0 to 31, as\n"
         "they stand (no page selected, no other register touched: --trace shows each\n"
         "read), and lists each address that answers (an identifier neither all ones nor\n"
         "all zeros): the address, the identifier and its parts as id shows them, the\n"
         "model that claims it (- for none, see MODEL) and the address's MDIO name\n"
         "(stmmac-0:01) where sysfs names the bus (- otherwise).  With --cl45, registers 2\n"
         "and 3 of Clause 45 devices 1, 3 and 7 (PMA/PMD, PCS, AN) at each address\n"
         "instead, a row for each device that answers.  A read that fails is an address\n"
         "that does not answer; when every read fails, the first failure is said.  A file:\n"
         "device is its one PHY, at address 0: its 0:2 and 0:3 lines (with --cl45 1.2,\n"
         "1.3, 3.2, 3.3, 7.2 and 7.3), whatever page it was left on.  With --json one\n"
         "object, its phys an array.  Exit status 0 when a PHY answers, 1 when none does.",
         1, 1, PHYREG_RUN(runScan)},
        {"status", "DEVICE", "the PHY's link in one line",
         "Says the link as mii-tool and ethtool do, from the IEEE 802.3 registers every\n"
         "PHY has: up or down; the speed and duplex that auto-negotiation resolved (the\n"
         "highest ability that the advertisement and the link partner's have in common) or\n"
         "that the control register forces; and MASTER-SLAVE.  With --cl45, from the\n"
         "Clause 45 registers: the multi-gigabit auto-negotiation, else the PMA/PMD's\n"
         "speed.  Where the model decodes the family's copper specific status (0:17), its\n"
         "resolved speed: a downshifted link runs slower than both advertise.  The link\n"
         "status is read twice, clearing what it latched, and the line says when the link\n"
         "went down since the last read.  With --json one object.  Exit status 0 with a\n"
         "link, 3 without, 1 when a register cannot be read.",
         1, 1, PHYREG_RUN(runStatus)},
        {"watch", "DEVICE [NAME...]", "a PHY's registers as they change",
         "Reads the registers (every register of its model without NAME) every --interval\n"
         "milliseconds and prints the first reading and then a line for each register that\n"
         "changed, with the fields that changed, old -> new, and the time; --count N (1 or\n"
         "more) ends it after N readings.  Each register is read once a reading, and every\n"
         "read clears a latched field (LH, LL) and a counter (RC): each line shows them as\n"
         "that read found them.  Each reading reads the page register afresh and puts back\n"
         "what it found.  Ctrl-C ends it, the page register put back (status 130).  With\n"
         "--json, one object a line.  Exit status 1 when a register could not be read at a\n"
         "reading (after the last).",
         1, any, PHYREG_RUN(runWatch)},
        {"models", "", "every model, built in or found",
         "Lists every model: those built in, and each model file found in the folders\n"
         "searched (PHYREG_MODELS, a colon-separated list of folders;\n"
         "XDG_CONFIG_HOME/phyreg/models, else ~/.config/phyreg/models; /etc/phyreg/models;\n"
         "the installed share/phyreg/models), with where it came from, the identifiers it\n"
         "claims (VALUE/MASK over registers 2 and 3), its register count and what of it a\n"
         "model of an earlier folder shadows.  A file that is not sound is said with its\n"
         "faults, each FILE:LINE:COLUMN, and the status is 1.",
         0, 0, PHYREG_RUN(runModels)},
        {"export", "[MODEL]", "a model as a model file",
         "Writes MODEL (a NAME or a FILE, as --model takes it; builtin without it) as a\n"
         "model file (YAML, docs/models.md): its name, description, identifiers, extends,\n"
         "page register and registers, every place quoted; a register of the compiled\n"
         "family with its type and its fields.  Read back, it describes each register as\n"
         "the model does.",
         0, 1, PHYREG_RUN(runExport)},
        {"help", "[COMMAND]", "this text, or a command's", "Prints the tool's help, or a command's.", 0, 1,
         PHYREG_RUN(runHelp)},
        {"complete", "WORD...", "the words that may go where a shell completes",
         "Prints, a line each, the words that may stand as the last WORD of a command\n"
         "line whose other words are the WORDs before it (give them after --), each word\n"
         "that begins with it, after a first line: \"words\", or \"files\" when a path may\n"
         "go there too, \"files PREFIX\" when after PREFIX (file:).  Names are the\n"
         "model's: --model's on the line, else builtin.  For the shell's completion.",
         1, any, PHYREG_RUN(runComplete), 1, true},
    };
    return table;
}

const std::vector<Option>& options() {
    // Built whole at first use: the language makes that thread-safe.
    static const std::vector<Option> table = {
        {'h', "help", "", "this text, or a command's", {}, setHelp},
        {'V', "version", "", "the tool's version", {}, setVersion},
        {'j', "json", "", "JSON instead of tables (one object a line for dump and diff)", {}, setJson},
        {'p', "pretty", "", "JSON, indented", {}, setPretty},
        {0, "format", "FORMAT", "the dumps' format: native or mdio (default: from the first line)",
         {"dump", "diff", "read", "write", "snapshot", "id", "scan", "status", "watch"}, setFormat, {"native", "mdio"}},
        {0, "page", "N", "the page of an mdio dump (default 0)",
         {"dump", "diff", "read", "write", "snapshot", "id", "scan", "status", "watch"}, setPage},
        {0, "model", "MODEL", "decode by MODEL, a NAME or a FILE (.yaml, or a path); again: a later one wins",
         {"decode", "show", "get", "set", "layout", "map", "dump", "diff", "read", "write", "snapshot", "id", "status",
          "watch"},
         addModel},
        {0, "trace", "", "every bus access on standard error, a line each; a dump's recognised format",
         {"dump", "diff", "read", "write", "snapshot", "id", "scan", "status", "watch"}, setTrace},
        {0, "cl45", "", "Clause 45 access: toCl45 addresses instead of pages, DEV.REG directly",
         {"read", "write", "snapshot", "id", "scan", "status", "watch"}, setCl45},
        {'n', "dry-run", "", "show what would be written; write no register but the page", {"write"}, setDryRun},
        {0, "save", "", "write a file: device's dump back to its file", {"write"}, setSave},
        {'l', "long", "", "a block a register, every field, as one register is shown", {"read"}, setLong},
        {0, "once", "", "read each register once, a latched field as it latched", {"read"}, setOnce},
        {0, "interval", "MS", "milliseconds between readings (default 1000)", {"watch"}, setInterval},
        {0, "count", "N", "readings to make, then end (default: until interrupted)", {"watch"}, setCount},
    };
    return table;
}

const std::vector<Note>& notes() {
    // Built whole at first use: the language makes that thread-safe.
    static const std::vector<Note> table = {
        {"TYPE",
         "A registered full name (ZovIvidov::CopperStatus1), its unique short name\n"
         "(CopperStatus1, CopperStatus1::Speed), the IEEE name of a Clause 22 register\n"
         "(BMCR, BMSR, ADVERTISE, LPA, CTRL1000, STAT1000), or any name of a register of\n"
         "--model's.  A name is taken letter case aside (bmsr) where it names one type\n"
         "so; a field's too."},
        {"DEVICE",
         "IFACE, the PHY that the network interface's driver reports; IFACE/ADDR, PHY\n"
         "address 0-31 on that interface's bus; BUS:ADDR, the kernel's MDIO name of a\n"
         "PHY as it lists it in /sys/bus/mdio_bus/devices (stmmac-0:01: ADDR two\n"
         "lower-case hexadecimal digits, 00 to 1f), reached through the network\n"
         "interface whose PHY (its sysfs phydev link) is that one, else the first by\n"
         "name whose PHY is on that bus; or file:DUMP, a register dump (as dump reads\n"
         "it) standing for a PHY, on the page of its 0:22 line.  A live PHY is reached\n"
         "through the kernel's MII ioctls, which need CAP_NET_ADMIN, and messages name\n"
         "the interface.  On Clause 22 every access to another page selects it and puts\n"
         "the page register back as it was.  PHYREG_SYSFS, when set, is read for /sys.\n"
         "Where registers 2 and 3 read all ones (no PHY drives the bus) or all zeros, no\n"
         "PHY answers: id, status, and read, snapshot or watch of the whole map refuse\n"
         "it (status 1)."},
        {"NAME",
         "A register of the model: its entry (copperStatus1), its type (CopperStatus1),\n"
         "its IEEE name (BMSR) or an alias; or any place: PAGE:OFFSET (page 0-255,\n"
         "offset 0-31), a run PAGE:FIRST-LAST, or DEV.REG, a Clause 45 device's register\n"
         "(7.60, 3.0x8000; device 0-31, register 0-0xffff), each number a WORD.  A\n"
         "Clause 45 register is reached through registers 13 and 14 of page 0 (register\n"
         "13, and the address of the device it names, put back as found), or directly\n"
         "with --cl45.  0:14 itself is reached as it stands, after a read of 13: a\n"
         "warning says when 13's post-increment moved the address on.  A place of one of\n"
         "the model's registers is decoded as that register; a model without pages has\n"
         "no place on a page but 0.  A name is taken letter case aside where it names\n"
         "one register so."},
        {"MODEL",
         "What a register is: ieee802.3, the IEEE 802.3 registers of every PHY\n"
         "(Clause 22 registers 0 to 15, Clause 45 devices 1, 3, 4 and 7; no pages);\n"
         "builtin, the compiled family over them (paged by register 22); or a model file\n"
         "(YAML, docs/models.md), which extends ieee802.3 unless it says otherwise.\n"
         "--model NAME|FILE chooses one (a FILE holds a / or ends in .yaml or .yml);\n"
         "given again, a later one wins at a place both have.  Otherwise the files in\n"
         "PHYREG_MODELS (folders, colon-separated), XDG_CONFIG_HOME/phyreg/models (or\n"
         "~/.config/phyreg/models), /etc/phyreg/models and the installed\n"
         "share/phyreg/models claim PHYs by identifier (registers 2 and 3, a dump's 0:2\n"
         "and 0:3 lines): the most specific mask wins, at one mask the earlier folder.\n"
         "A PHY no model claims, and a dump without registers 2 and 3, is decoded by\n"
         "builtin; on a live PHY a note says so.  A file found that is not sound is said\n"
         "with its faults and skipped; one given with --model stops the command\n"
         "(status 2)."},
        {"WORD",
         "Decimal, 0x hexadecimal or 0b binary, at most 32 bits; a register word\n"
         "at most 16."},
        {"VALUE",
         "A TEXT or VALUE that starts with a digit is read as a WORD; for an enumeration\n"
         "it is the enumerator of that number, which may also be given by name, bare or\n"
         "quoted.  A boolean is True or False, also true, false, 1 or 0."},
        {"EXIT STATUS",
         "0 done, 1 input refused (or a device failed, or a write read back\n"
         "differently), 2 usage error or a model given that is not sound; diff: 0 same,\n"
         "1 different, 2 trouble.",
         true},
    };
    return table;
}

}  // namespace phyreg::cli
