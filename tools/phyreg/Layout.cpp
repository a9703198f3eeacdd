// layout: the bit diagram of a number-form type, from the bits each field
// views (found through the generic layer, see bitsOf).
#include "Commands.h"
#include "Describe.h"
#include "Generic.h"

#include <algorithm>
#include <bit>

namespace phyreg {

Outcome runLayout(const Arguments& a) {
    const QimType& type = numberFormType(a[0]);
    Diagram diagram{"layout", 16, {}};
    const auto& bits = bitsOf(type);
    for (const Ptr<QimAttr>& attr : type.attributes()) {
        const auto mask = bits.find(attr->id());
        if (attr.ptr() == type.valAttr() || mask == bits.end()) continue;
        diagram.fields.push_back({attr->name().charPtr(), mask->second});
        const auto width = static_cast<unsigned>(std::bit_width(mask->second));
        diagram.width = std::max(diagram.width, (width + 3) / 4 * 4);
    }
    return {Document().add(typeScalar(type)).add(std::move(diagram)), {}};
}

}  // namespace phyreg
