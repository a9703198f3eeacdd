#include <phyreg/Concat.h>
#include <phyreg/Device.h>
#include <phyreg/Error.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Number.h>
#include <phyreg/Quote.h>

namespace phyreg {

Device Device::open(std::string_view argument, Environment& environment, const DumpOptions& options) {
    constexpr std::string_view filePrefix = "file:";
    if (argument.starts_with(filePrefix)) {
        const std::string file(argument.substr(filePrefix.size()));
        const auto source = environment.open(file);
        auto bus = std::make_unique<DumpBus>(*source, options);
        DumpBus* dump = bus.get();
        return {std::string(argument), 0, std::move(bus), dump, file};
    }
    const std::size_t slash = argument.find('/');
    std::unique_ptr<KernelBus> bus = environment.interface(argument.substr(0, slash));
    unsigned phy = 0;
    if (slash == std::string_view::npos) {
        phy = bus->phyAddress();
    } else {
        const std::string_view address = argument.substr(slash + 1);
        std::uint32_t number = 0;
        try {
            number = parseWord(address);
        } catch (const Refused& e) {
            throw Refused(concat("PHY address of ", quote(argument), ": ", e.what()));
        }
        if (number > maxPhyAddress) {
            throw Refused(concat("PHY address ", decimal(number), " is out of range (0 to ", decimal(maxPhyAddress),
                                 "): ", quote(argument)));
        }
        phy = number;
    }
    return {std::string(argument.substr(0, slash)), phy, std::move(bus), nullptr, ""};
}

}  // namespace phyreg
