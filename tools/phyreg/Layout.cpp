// layout: the bit diagram of a number-form type, from the bits each field
// views (found through the generic layer, see bitsOf).
#include "Commands.h"
#include "Names.h"
#include "View.h"

#include <algorithm>
#include <bit>

namespace phyreg {

int runLayout(Context& c) {
    const QimType& type = numberFormType(c.arguments[0]);
    Diagram diagram{"layout", 16, {}};
    for (const AttributeRow& row : View::of(type).rows) {
        if (row.kindName != "field") continue;
        diagram.fields.push_back({row.named.attr->name().charPtr(), row.mask});
        const auto width = static_cast<unsigned>(std::bit_width(row.mask));
        diagram.width = std::max(diagram.width, (width + 3) / 4 * 4);
    }
    c.printer.print(Document().add(typeScalar(type)).add(std::move(diagram)));
    return 0;
}

}  // namespace phyreg
