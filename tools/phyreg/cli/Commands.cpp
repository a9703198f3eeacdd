#include "cli/Commands.h"

#include "cli/Errors.h"

#include <phyreg/Concat.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

#include <limits>

namespace phyreg::cli {

namespace {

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

void setFormat(Settings& s, std::string_view value) {
    if (value == "native") s.dump.format = Format::native;
    else if (value == "mdio") s.dump.format = Format::mdio;
    else throw UsageError(concat("unknown format: ", quote(value), " (native or mdio)"));
}

void setPage(Settings& s, std::string_view value) {
    try {
        s.dump.page = parseWord(value);
    } catch (const Refused& e) {
        throw UsageError(concat("--page: ", e.what()));
    }
}

}  // namespace

const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {"types", "", "every registered type, by full name",
         "Lists the library's registered types by full name, in registration order, each register\n"
         "that IEEE 802.3 Clause 22 defines with its IEEE name beside it.",
         0, 0, PHYREG_RUN(runTypes)},
        {"decode", "TYPE WORD", "a register word as a table of fields",
         "Shows a word of a number-form type (a register, Address, PortId) in hexadecimal and\n"
         "decimal, then every attribute: id, name, kind, type, bit range, access kind (RW, RO,\n"
         "LH, LL, RC or SC, as the library's layout gives it) and the library's text.  A\n"
         "register word is 16 bits.",
         2, 2, PHYREG_RUN(runDecode)},
        {"show", "TYPE TEXT", "any value from its text form",
         "Reads a value from its text (a number for number-form types and enumerations) and\n"
         "shows every attribute read generically and every method without parameters called.",
         2, 2, PHYREG_RUN(runShow)},
        {"get", "TYPE TEXT ATTR", "one attribute's text",
         "Reads one attribute of a value (or calls a method without parameters) and prints\n"
         "its text; with --json the attribute with its typed value.",
         3, 3, PHYREG_RUN(runGet)},
        {"set", "TYPE TEXT ATTR=VALUE...", "write attributes by name",
         "Writes the attributes in order, each VALUE in the text form of the attribute's type\n"
         "(see VALUE), then prints the new value's text, the old and new word of a number-form\n"
         "type, and every attribute that changed.  A refused assignment is named.",
         3, any, PHYREG_RUN(runSet)},
        {"map", "", "the default register map",
         "Lists the default register map: id, entry, page, offset, Clause 45 address, the\n"
         "register type that lives there (as the library's list of types says), or -, and\n"
         "its IEEE name.",
         0, 0, PHYREG_RUN(runMap)},
        {"layout", "TYPE", "a register's bit diagram",
         "Draws the bits of a register (or an Address), highest first in nibble groups, with\n"
         "one row per field showing the bits it spans and its access kind.",
         1, 1, PHYREG_RUN(runLayout)},
        {"dump", "[FILE]", "decode a register dump",
         "Decodes a register dump (standard input when FILE is absent or -) line by line as it\n"
         "is read: `PAGE:OFFSET WORD` lines (native), or `REGISTER: WORD` lines as mdio-tools'\n"
         "`mdio BUS DEV dump` prints them (mdio, on page 0 or --page).  Without --format the\n"
         "first line says which, and standard error tells.  Numbers as for WORD, `#` comments\n"
         "and blank lines ignored.  Each word is decoded as the register the default map\n"
         "places there, or reported as not modelled.  A malformed line is reported with its\n"
         "number on standard error; the rest are decoded and the exit status is 1.  With\n"
         "--json, one object a line.",
         0, 1, PHYREG_RUN(runDump)},
        {"diff", "A B", "compare two register dumps",
         "Reads two dumps (as dump reads them; - for standard input) and prints, for each\n"
         "register whose word changed, one line per changed field, `PAGE:OFFSET TYPE FIELD\n"
         "OLD -> NEW`, and each register found in one dump only; with --json one object per\n"
         "register.  Exit status 0 when the dumps hold the same words, 1 when they differ,\n"
         "2 on trouble (a malformed line, an unreadable file, a usage error).",
         2, 2, PHYREG_RUN(runDiff)},
        {"read", "DEVICE [NAME...]", "a PHY's registers, decoded",
         "Reads each NAME's register off the PHY at the place the default map gives it and\n"
         "shows it as decode does, with its entry and address.  Without NAME, every register\n"
         "of the map as one table, beside each the fields whose bits are not 0 and its\n"
         "computed values (the temperature).",
         1, any, PHYREG_RUN(runRead)},
        {"write", "DEVICE NAME ATTR=VALUE...", "change a PHY's register by field",
         "Reads the register, writes the fields in order (as set does), writes the word\n"
         "back and reads it again; or, with NAME=WORD, writes a whole word.  Shows the old,\n"
         "written and read-back words and every field that changed or reads back\n"
         "differently.  A field it wrote that reads back differently is a warning and exit\n"
         "status 1, unless the PHY changes it by itself (access LH, LL, RC or SC).  A field\n"
         "that software cannot write (RO, LH, LL, RC) is refused before the PHY is touched.",
         2, any, PHYREG_RUN(runWrite)},
        {"snapshot", "DEVICE", "a PHY's registers as a dump",
         "Reads every register of the map and prints a dump in the native format, after a\n"
         "comment naming the device, the PHY address and the date (SOURCE_DATE_EPOCH when it\n"
         "is set), for dump, diff and file: to read back.",
         1, 1, PHYREG_RUN(runSnapshot)},
        {"help", "[COMMAND]", "this text, or a command's", "Prints the tool's help, or a command's.", 0, 1,
         PHYREG_RUN(runHelp)},
    };
    return table;
}

const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {'h', "help", "", "this text, or a command's", {}, setHelp},
        {'V', "version", "", "the tool's version", {}, setVersion},
        {'j', "json", "", "JSON instead of tables (one object a line for dump and diff)", {}, setJson},
        {'p', "pretty", "", "JSON, indented", {}, setPretty},
        {0, "format", "FORMAT", "the dumps' format: native or mdio (default: from the first line)",
         {"dump", "diff", "read", "write", "snapshot"}, setFormat},
        {0, "page", "N", "the page of an mdio dump (default 0)", {"dump", "diff", "read", "write", "snapshot"},
         setPage},
        {0, "trace", "", "every bus access on standard error, a line each", {"read", "write", "snapshot"}, setTrace},
        {0, "cl45", "", "Clause 45 addresses (toCl45) instead of pages", {"read", "write", "snapshot"}, setCl45},
        {'n', "dry-run", "", "show what would be written; write no register but the page", {"write"}, setDryRun},
        {0, "save", "", "write a file: device's dump back to its file", {"write"}, setSave},
    };
    return table;
}

const std::vector<Note>& notes() {
    static const std::vector<Note> table = {
        {"TYPE",
         "A registered full name (ZovIvidov::CopperStatus1), its unique short name\n"
         "(CopperStatus1, CopperStatus1::Speed), or the IEEE name of a Clause 22 register:\n"
         "BMCR, BMSR, ADVERTISE, LPA, CTRL1000, STAT1000."},
        {"DEVICE",
         "IFACE, the PHY that the network interface's driver reports; IFACE/ADDR, PHY address\n"
         "0-31 on that interface's bus; or file:DUMP, a register dump (as dump reads it)\n"
         "standing for a PHY, on the page of its 0:22 line.  A live PHY is reached through\n"
         "the kernel's MII ioctls, which need CAP_NET_ADMIN.  On Clause 22 every access to\n"
         "another page selects it and puts the page register back as it was."},
        {"NAME", "A register of the map: its entry (copperStatus1), its type (CopperStatus1) or its\n"
         "IEEE name (BMSR)."},
        {"WORD", "Decimal, 0x hexadecimal or 0b binary, at most 32 bits; a register word at most 16."},
        {"VALUE",
         "A TEXT or VALUE that starts with a digit is read as a WORD; for an enumeration it\n"
         "is the enumerator of that number, which may also be given by name, bare or quoted.\n"
         "A boolean is True or False, also true, false, 1 or 0."},
        {"EXIT STATUS",
         "0 done, 1 input refused (or a device failed, or a write read back differently), 2 usage\n"
         "error; diff: 0 same, 1 different, 2 trouble."},
    };
    return table;
}

}  // namespace phyreg::cli
