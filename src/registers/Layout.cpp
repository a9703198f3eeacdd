// The layouts of the library's registers by type at run time, from the
// rows of Types.def.
#include <ZovIvidov/Layout.h>
#include <ZovIvidov/ZovIvidov.h>

#include <Qim/QimType.h>
#include <Qim/String8.h>

namespace ZovIvidov {

namespace {

struct Registered {
    ::Qim::QimType* (*type)();
    const RegisterLayout* layout;
};

#define ZOV_LAYOUT_REGISTER(scope, name) {&scope::name::_fwkType, &layoutOf<scope::name>()},
#define ZOV_LAYOUT_CLASS(scope, name)
#define ZOV_LAYOUT_ENUM(scope, name)
constexpr Registered registered[] = {
#define ZOV_TYPE(scope, name, unit, kind, entry) ZOV_LAYOUT_##kind(scope, name)
#include <ZovIvidov/Types.def>
};
#undef ZOV_LAYOUT_REGISTER
#undef ZOV_LAYOUT_CLASS
#undef ZOV_LAYOUT_ENUM

constexpr auto layouts = [] {
    std::array<const RegisterLayout*, std::size(registered)> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = registered[i].layout;
    return all;
}();

}  // namespace

::Qim::U16 RegisterLayout::checkedWord(::Qim::U32 number) const {
    if (number > wordMask()) {
        ::Qim::throwRangeException(::Qim::format("register word 0x%x is wider than %u bits", number, width));
    }
    return static_cast<::Qim::U16>(number);
}

std::span<const RegisterLayout* const> registerLayouts() noexcept { return layouts; }

const RegisterLayout* registerLayout(const ::Qim::QimType& type) noexcept {
    for (const Registered& r : registered)
        if (r.type() == &type) return r.layout;
    return nullptr;
}

const RegisterLayout* registerLayout(std::string_view fullName) noexcept {
    for (const Registered& r : registered)
        if (r.layout->fullName == fullName) return r.layout;
    return nullptr;
}

}  // namespace ZovIvidov
