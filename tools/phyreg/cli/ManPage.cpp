// SPDX-License-Identifier: MIT
#include "cli/ManPage.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Help.h"

#include <phyreg/Concat.h>

namespace phyreg::cli {

namespace {

// What the man page says besides the help, as plain text like the help's
// own tables.

// Each variable the tool reads.
const Note environment[] = {
    {"PHYREG_MODELS",
     "A colon-separated list of folders of model files, searched first, in its order."},
    {"XDG_CONFIG_HOME",
     "The user's configuration folder, when it is an absolute path: its\n"
     "phyreg/models is searched after PHYREG_MODELS's folders."},
    {"HOME",
     "Without XDG_CONFIG_HOME, its .config/phyreg/models is searched instead."},
    {"PHYREG_SYSFS",
     "Read in place of /sys, where interfaces (class/net) and MDIO buses\n"
     "(bus/mdio_bus/devices) are found: a PHY of another root, or of a test."},
    {"SOURCE_DATE_EPOCH",
     "The date that snapshot writes in its comment, in seconds since 1970, in place\n"
     "of the clock's, so that a snapshot can be made again byte for byte."},
    {"QIM_INTROSPECTION",
     "When 0, the type framework holds no attributes, and every command refuses to\n"
     "run; --help and --version still answer."},
};

// The folders of model files, searched in this order (see MODEL), and what
// else the tool reads.
const Note files[] = {
    {"$PHYREG_MODELS", "Each folder it lists, in its order."},
    {"$XDG_CONFIG_HOME/phyreg/models", "The user's models; ~/.config/phyreg/models without XDG_CONFIG_HOME."},
    {"/etc/phyreg/models", "The host's models."},
    {"share/phyreg/models",
     "The models installed with phyreg, found from the folder of the installed engine\n"
     "library (/usr/share/phyreg/models from the distribution's package)."},
    {"/sys/class/net/IFACE/phydev", "The PHY of a network interface, and so its MDIO bus and address."},
    {"/sys/bus/mdio_bus/devices", "The kernel's MDIO names of PHYs (BUS:ADDR)."},
};

const std::string_view bugs =
    "Report a fault to the maintainers at the address of the package (its\n"
    "Maintainer), with the version (phyreg --version), the command, its input and\n"
    "what it printed.  A security fault, input that makes phyreg or its libraries do\n"
    "what they were not asked (crash, write a register or a file they were not told\n"
    "to, read outside what they were given), is reported privately, as SECURITY.md\n"
    "in the source says, not in public.\n"
    "\n"
    "The kernel's MII ioctls reach a PHY one register at a time, taking the bus lock\n"
    "for one access only: the interface's driver may reach the PHY between two of\n"
    "phyreg's accesses, and may find a page selected that phyreg selected.  phyreg\n"
    "keeps that window short; nothing in user space can close it.  What reading\n"
    "clears (a latched field, a counter) is cleared for the driver too.";

// A common task and the command lines that do it.
struct Example {
    std::string_view what;
    std::string_view lines;  // a command line each
};

const Example examples[] = {
    {"Decode a word of the basic status register, a field a line:", "phyreg decode BMSR 0x796d"},
    {"Change a field of a word by name, no PHY involved:", "phyreg set BMCR 0x1140 restartAneg=1"},
    {"Say the link of the PHY of eth0, and which PHY it is and what decodes it:",
     "phyreg status eth0\nphyreg id eth0"},
    {"Find the PHYs that answer on the bus of eth0:", "phyreg scan eth0"},
    {"Read the PHY's whole map, then two registers, one by its IEEE name and one by\n"
     "its place:",
     "phyreg read eth0\nphyreg read eth0 BMSR 0:17"},
    {"Show what a write would do, then put the PHY in loopback:",
     "phyreg write --dry-run eth0 BMCR loopback=1\nphyreg write eth0 BMCR loopback=1"},
    {"Keep the registers before and after a change, and compare them field by field:",
     "phyreg snapshot eth0 >before.dump\nphyreg snapshot eth0 >after.dump\nphyreg diff before.dump after.dump"},
    {"Decode a dump, and read it as the PHY it stands for:",
     "phyreg dump before.dump\nphyreg read file:before.dump BMSR"},
    {"Watch the basic status register, a line each time it changes:", "phyreg watch eth0 BMSR --interval 200"},
    {"List the models found, write the standard's as a file to begin one's own, and\n"
     "decode by it:",
     "phyreg models\nphyreg export ieee802.3 >mine.yaml\nphyreg --model mine.yaml read eth0"},
};

// A page to read on.
struct Reference {
    std::string_view name, section;
};

const Reference seeAlso[] = {{"ethtool", "8"}, {"mii-tool", "8"}, {"ip-link", "8"}};
const std::string_view formats =
    "The format of model files: models.md in the documentation installed with phyreg\n"
    "(/usr/share/doc/phyreg/models.md from the distribution's package).";

// Text as roff prints it literally: backslashes and dashes escaped, no line
// taken for a request; a `literal` in bold.
std::string roff(std::string_view text) {
    std::string out;
    bool lineStart = true, literal = false;
    for (char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out.append("\\&");
        if (c == '\\') out.append("\\e");
        else if (c == '-') out.append("\\-");
        else if (c == '`') out.append((literal = !literal) ? "\\fB" : "\\fR");
        else out.push_back(c);
        lineStart = c == '\n';
    }
    return out;
}

// Paragraphs: a blank line of `text` begins the next.
std::string paragraphs(std::string_view text) {
    std::string out = roff(text);
    for (std::size_t at; (at = out.find("\n\n")) != std::string::npos;) out.replace(at, 2, "\n.PP\n");
    return out;
}

std::string font(std::string_view code, std::string_view text) { return concat("\\f", code, roff(text), "\\fR"); }

// A name in bold, and what it takes in italics.
std::string named(std::string_view name, std::string_view takes) {
    return takes.empty() ? font("B", name) : concat(font("B", name), " ", font("I", takes));
}

// A tagged paragraph: `tag` then the summary, and the details below it.
void tagged(std::string& out, std::string_view tag, std::string_view summary, std::string_view details) {
    out.append(".TP\n").append(tag).append("\n").append(roff(summary)).append("\n");
    if (!details.empty()) out.append(".br\n").append(roff(details)).append("\n");
}

void section(std::string& out, std::string_view heading) { out.append(".SH ").append(heading).append("\n"); }

}  // namespace

std::string manPage(std::string_view date) {
    std::string out = concat(".TH PHYREG 1 ", date, " \"phyreg " PHYREG_VERSION "\" \"User Commands\"\n");
    out.append(".nh\n.ad l\n");  // names and places unbroken, lines not stretched to fit
    section(out, "NAME");
    out.append("phyreg \\- ").append(roff(description)).append("\n");
    section(out, "SYNOPSIS");
    out.append(".B phyreg\n[\\fIOPTION\\fR...] \\fICOMMAND\\fR [\\fIARGUMENT\\fR...]\n");
    out.append(".br\n.B phyreg help\n[\\fICOMMAND\\fR]\n");
    section(out, "DESCRIPTION");
    out.append(roff(overview)).append("\n");
    section(out, "COMMANDS");
    for (const Command& c : commands()) {
        if (!c.hidden) tagged(out, named(c.name, c.synopsis), c.summary, c.details);
    }
    section(out, "OPTIONS");
    for (const Option& o : options()) {
        const std::string name = optionName(o);
        const std::size_t argument = o.argument.empty() ? name.size() : name.size() - o.argument.size() - 1;
        tagged(out, named(std::string_view(name).substr(0, argument), o.argument), o.summary, {});
    }
    section(out, "ARGUMENTS");
    for (const Note& n : notes()) {
        if (!n.section) tagged(out, font("I", n.heading), n.text, {});
    }
    for (const Note& n : notes()) {
        if (!n.section) continue;
        section(out, roff(n.heading));
        out.append(roff(n.text)).append("\n");
    }
    section(out, "ENVIRONMENT");
    for (const Note& n : environment) tagged(out, font("B", n.heading), n.text, {});
    section(out, "FILES");
    for (const Note& n : files) tagged(out, font("I", n.heading), n.text, {});
    section(out, "BUGS");
    out.append(paragraphs(bugs)).append("\n");
    section(out, "EXAMPLES");
    for (const Example& e : examples) {
        out.append(&e == examples ? "" : ".PP\n").append(roff(e.what)).append("\n.PP\n.RS 4\n.EX\n");
        out.append(roff(e.lines)).append("\n.EE\n.RE\n");
    }
    section(out, "SEE ALSO");
    for (const Reference& r : seeAlso) {
        out.append(&r == seeAlso ? "" : ",\n").append(font("B", r.name)).append("(").append(r.section).append(")");
    }
    out.append("\n.PP\n").append(roff(formats)).append("\n");
    return out;
}

}  // namespace phyreg::cli
