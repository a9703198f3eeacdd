/*
 * Defines the table of the tool's commands, which ties each name to its help texts, its argument
 * limits and the function that runs it. A caller finds a row by name, checks the argument count
 * against the two limits and calls the row's function with the arguments.
 */
#include "Commands.h"

#include <limits>

namespace phyreg {

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. The texts are views of string literals and need no owner.
const std::vector<Command>& commands() {
    // The largest size_t serves as the upper limit of a command that takes any number of
    // arguments.
    constexpr std::size_t any = std::numeric_limits<std::size_t>::max();
    // The rows are filled by position, in the order of Command's members; the two numbers before
    // the function are the least and the most arguments. set has 3 and any: TYPE, TEXT and at
    // least one assignment. dump has 0 and 1 because FILE may be left out.
    static const std::vector<Command> table = {
        {"types", "", "every registered type, by full name",
         "Lists the library's registered types by full name, in registration order.", 0, 0, runTypes},
        {"decode", "TYPE WORD", "a register word as a table of fields",
         "Shows a word of a number-form type (a register, Address, PortId) in hexadecimal and\n"
         "decimal, then every attribute: id, name, kind, type, bit range and the library's text.",
         2, 2, runDecode},
        {"show", "TYPE TEXT", "any value from its text form",
         "Reads a value from its text (a number for number-form types) and shows every\n"
         "attribute read generically and every method without parameters called.",
         2, 2, runShow},
        {"get", "TYPE TEXT ATTR", "one attribute's text",
         "Reads one attribute of a value (or calls a method without parameters) and prints\nits text.", 3, 3,
         runGet},
        {"set", "TYPE TEXT ATTR=VALUE...", "write attributes by name",
         "Writes the attributes in order, each VALUE in the text form of the attribute's type\n"
         "(an enumerator bare or quoted), then prints the new value's text, the old and new\n"
         "word of a number-form type, and every attribute that changed.",
         3, any, runSet},
        {"map", "", "the default register map",
         "Lists the default register map: id, entry, page, offset, Clause 45 address and the\n"
         "register type that lives there (the entry's name with an upper-case initial), or -.",
         0, 0, runMap},
        {"layout", "TYPE", "a register's bit diagram",
         "Draws the bits of a number-form type, highest first in nibble groups, with one row\n"
         "per field showing the bits it spans.",
         1, 1, runLayout},
        {"dump", "[FILE]", "decode a register dump",
         "Decodes a register dump (standard input when FILE is absent or -): one\n"
         "`PAGE:OFFSET WORD` a line, numbers as for WORD, `#` comments and blank lines\n"
         "ignored.  Each word is decoded as the register the default map places there, or\n"
         "reported as not modelled.  A malformed line is reported with its number on\n"
         "standard error; the rest are decoded and the exit status is 1.",
         0, 1, runDump},
    };
    return table;
}

}  // namespace phyreg
