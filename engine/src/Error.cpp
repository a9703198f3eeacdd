#include <phyreg/Error.h>

namespace phyreg {

Refused::~Refused() = default;
PageNotApplicable::~PageNotApplicable() = default;

}  // namespace phyreg
