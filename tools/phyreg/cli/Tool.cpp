// SPDX-License-Identifier: MIT
#include "cli/Tool.h"

#include "cli/CommandLine.h"
#include "cli/Errors.h"
#include "cli/Help.h"
#include "cli/Models.h"

#include <phyreg/Concat.h>
#include <phyreg/Quote.h>

#include <Qim/Exception.h>
#include <Qim/IntrospectionReactor.h>

#include <exception>

namespace phyreg::cli {

namespace {

constexpr int refused = 1;
constexpr int usage = 2;

int run(const Invocation& line, Io& io) {
    Printer printer(io.out(), line.settings.json, line.settings.pretty);
    ModelChoice models(io, line.settings);
    if (line.command == nullptr) {  // the tool's help or version
        Arguments none;
        Context context{none, line.settings, io, printer, models};
        if (!line.settings.version) return runHelp(context);
        printer.print(Document().add(Scalar{"version", "", textCell("phyreg " PHYREG_VERSION)}));
        return 0;
    }
    // Attributes are known only from the introspection definitions, which the
    // library hands over at load only while the reactor is active.
    if (!Qim::IntrospectionReactor::global()->active()) {
        throw Refused("the framework's introspection is inactive (QIM_INTROSPECTION=0): no type has attributes");
    }
    Context context{line.arguments, line.settings, io, printer, models};
    return line.command->run(context);
}

}  // namespace

int runTool(const std::vector<std::string>& words, Io& io) {
    int status = refused;
    try {
        const Invocation line = parseCommandLine(words);
        if (line.command != nullptr) status = line.command->failed;
        const int done = run(line, io);
        io.out().flush();
        return done;
    } catch (const UsageError& e) {
        status = usage;
        io.error(e.what());
    } catch (const PageNotApplicable&) {
        status = usage;
        io.error("--page applies to the mdio format only");
    } catch (const ModelRefused& e) {  // a model given that is not sound
        status = usage;
        sayModelRefused(io, e);
    } catch (const Refused& e) {
        io.error(e.what());
    } catch (const WriteFailed& e) {
        io.error(e.what());
    } catch (const Qim::Exception& e) {
        io.error(libraryMessage(e.message().view(), std::vector<std::string_view>(words.begin(), words.end())));
    } catch (const std::exception& e) {  // out of memory, or a fault of the tool's
        io.error(escaped(e.what()));
    }
    io.out().flush();
    return status;
}

}  // namespace phyreg::cli
