// SPDX-License-Identifier: MIT
// export: a model written as a model file, builtin without MODEL.
#include "cli/Commands.h"
#include "cli/Models.h"

#include <phyreg/ModelFile.h>

namespace phyreg::cli {

int runExport(Context& c) {
    const std::shared_ptr<const Model> model =
        c.arguments.empty() ? builtinModel() : c.models.found().model(c.arguments[0]);
    std::string text = modelFile(*model);
    if (!c.settings.json && !c.settings.pretty) {
        c.io.out().write(text);
        return 0;
    }
    c.printer.print(Document().add(Scalar{"file", "", textCell(std::move(text))}));
    return 0;
}

}  // namespace phyreg::cli
