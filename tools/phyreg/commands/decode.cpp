// SPDX-License-Identifier: MIT
// decode: a word of a number-form type taken apart, as the engine's record.
#include "cli/Commands.h"
#include "cli/Models.h"
#include "render/RecordView.h"

#include <phyreg/Number.h>
#include <phyreg/Record.h>

namespace phyreg::cli {

int runDecode(Context& c) {
    const Model& model = chosenModel(c);
    const Description& description = wordDescription(model, c.arguments[0]);
    const Record record = Decoder(model).decode(description, parseWord(c.arguments[1]));
    c.printer.print(RecordPart(record, decodeLabels));
    return 0;
}

}  // namespace phyreg::cli
