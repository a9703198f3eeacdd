// SPDX-License-Identifier: MIT
// decode: a word of a number-form type taken apart, as the engine's record.
#include "cli/Commands.h"
#include "render/RecordView.h"

#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Record.h>

namespace phyreg::cli {

int runDecode(Context& c) {
    const QimType& type = numberFormType(c.arguments[0]);
    Decoder decoder;
    const Record record = decoder.decode(type, parseWord(c.arguments[1]));
    c.printer.print(RecordPart(record, decodeLabels));
    return 0;
}

}  // namespace phyreg::cli
