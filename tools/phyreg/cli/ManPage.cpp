// SPDX-License-Identifier: MIT
#include "cli/ManPage.h"

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Help.h"

namespace phyreg::cli {

namespace {

// Text as roff prints it literally: backslashes and dashes escaped, no line
// taken for a request.
std::string roff(std::string_view text) {
    std::string out;
    bool lineStart = true;
    for (char c : text) {
        // The zero-width \& in front keeps roff from reading a leading dot or quote as a request;
        // ".br" at the start of a line becomes "\&.br".
        if (lineStart && (c == '.' || c == '\'')) out.append("\\&");
        if (c == '\\') out.append("\\e");
        else if (c == '-') out.append("\\-");
        else out.push_back(c);
        // Set after each character, so every line of a longer text is guarded, not just the first.
        lineStart = c == '\n';
    }
    return out;
}

// A tagged paragraph: `bold` then `italic`, the summary and the details
// below it.
void tagged(std::string& out, std::string_view bold, std::string_view italic, std::string_view summary,
            std::string_view details) {
    // .TP takes the next input line as the tag, so the bold and italic parts must stay on one line
    // and the summary must start a new one.
    out.append(".TP\n\\fB").append(roff(bold)).append("\\fR");
    if (!italic.empty()) out.append(" \\fI").append(roff(italic)).append("\\fR");
    out.append("\n").append(roff(summary)).append("\n");
    // Without .br roff would run the details on from the summary's last line.
    if (!details.empty()) out.append(".br\n").append(roff(details)).append("\n");
}

}  // namespace

std::string manPage() {
    std::string out = ".TH PHYREG 1 \"\" \"phyreg " PHYREG_VERSION "\" \"User Commands\"\n.SH NAME\nphyreg \\- ";
    out.append(roff(description)).append("\n.SH SYNOPSIS\n.B phyreg\n");
    out.append("[\\fIOPTION\\fR...] \\fICOMMAND\\fR [\\fIARGUMENT\\fR...]\n");
    out.append(".br\n.B phyreg help\n[\\fICOMMAND\\fR]\n.SH DESCRIPTION\n");
    out.append(roff(overview)).append("\n.SH COMMANDS\n");
    for (const Command& c : commands()) tagged(out, c.name, c.synopsis, c.summary, c.details);
    out.append(".SH OPTIONS\n");
    for (const Option& o : options()) {
        std::string name = optionName(o);
        // Cuts the value's name and the one character before it, so optionName must end in both: a
        // name of 12 characters with an argument of 3 keeps the first 8. tagged then adds the
        // argument in italics.
        const std::size_t argument = o.argument.empty() ? name.size() : name.size() - o.argument.size() - 1;
        tagged(out, name.substr(0, argument), o.argument, o.summary, {});
    }
    for (const Note& n : notes()) {
        out.append(".SH ").append(roff(n.heading)).append("\n").append(roff(n.text)).append("\n");
    }
    return out;
}

}  // namespace phyreg::cli
