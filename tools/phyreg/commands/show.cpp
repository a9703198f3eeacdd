// SPDX-License-Identifier: MIT
// show: any value read from its text form, every attribute read and every
// method without parameters called; a register's from its description.
#include "cli/Commands.h"
#include "cli/Models.h"
#include "render/RecordView.h"
#include "render/View.h"

#include <phyreg/Assign.h>

namespace phyreg::cli {

int runShow(Context& c) {
    const Model& model = chosenModel(c);
    const TypeNamed named = typeNamed(model, c.arguments[0]);
    if (named.description == nullptr) {
        c.printer.print(describe(valueFromText(*named.type, c.arguments[1])));
        return 0;
    }
    const Description& d = *named.description;
    const std::uint32_t word = wordOfText(d, c.arguments[1]);
    Document document;
    document.add(typeScalar(d.typeName)).add(Scalar{"word", "word", wordCell(word)});
    document.add(recordAttributes(Decoder(model).decode(d, word)));
    c.printer.print(document);
    return 0;
}

}  // namespace phyreg::cli
