// SPDX-License-Identifier: MIT
#include <phyreg/KernelBus.h>

#include <phyreg/Concat.h>
#include <phyreg/Error.h>
#include <phyreg/Quote.h>

#include <linux/mdio.h>
#include <linux/mii.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace phyreg {

namespace {

// Reads and writes PHY registers through the kernel's MII ioctls on a network interface. The
// constructor checks the interface name and opens the socket that the requests go through;
// phyAddress, read and write then each make one request by way of call. That method fills the
// request, hands it to the ioctl function given at construction, and turns a failure into a
// Refused whose text depends on errno.
[[noreturn]] void noSuchInterface(const std::string& interface) {
    throw Refused(concat(quote(interface), ": no such network interface"));
}

}  // namespace

int KernelBus::systemIoctl(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }

KernelBus::KernelBus(std::string interface, Ioctl ioctl) : interface_(std::move(interface)), ioctl_(ioctl) {
    // The name must leave room for a terminator in IFNAMSIZ bytes. An embedded null character
    // would end it early for if_nametoindex, which would then look up a different name.
    if (interface_.empty() || interface_.size() >= IFNAMSIZ || interface_.find('\0') != std::string::npos ||
        if_nametoindex(interface_.c_str()) == 0) {
        noSuchInterface(interface_);
    }
    // The socket carries no traffic; it is the descriptor that interface ioctls need.
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw Refused(concat(quote(interface_), ": socket: ", std::strerror(errno)));
}

KernelBus::~KernelBus() { ::close(fd_); }

KernelBus::Answer KernelBus::call(unsigned long request, const char* requestName, unsigned phy,
                                  const Register& reg, std::uint16_t word) {
    ifreq ifr{};
    // At most IFNAMSIZ - 1 bytes are copied into a zeroed structure, so the name stays terminated.
    interface_.copy(ifr.ifr_name, IFNAMSIZ - 1);
    // The MII request lives in the request's union, where the kernel looks.
    auto* mii = reinterpret_cast<mii_ioctl_data*>(&ifr.ifr_ifru);
    // For Clause 45 the address and the device share one field with a marker bit: PHY 1, device 7
    // gives 0x8000 | 1 << 5 | 7 = 0x8027.
    mii->phy_id = static_cast<std::uint16_t>(reg.device ? mdio_phy_id_c45(static_cast<int>(phy), *reg.device) : phy);
    mii->reg_num = reg.number;
    mii->val_in = word;
    if (ioctl_(fd_, request, &ifr) == 0) return {mii->phy_id, mii->val_out};
    // Saved first, because building the message may itself change errno.
    const int error = errno;
    const std::string shown = quote(interface_);
    switch (error) {
    case ENODEV:  // the interface was there a moment ago: its driver has no PHY for it now
        throw Refused(concat(shown, ": no PHY is attached to the interface, or it is down (", requestName, ": ",
                             std::strerror(error), ")"));
    case EPERM:
    case EACCES:
        throw Refused(concat(shown, ": MII register access needs CAP_NET_ADMIN (", std::strerror(error), ")"));
    case EOPNOTSUPP:
        throw Refused(concat(shown, ": the interface's driver has no ", reg.device ? "Clause 45 " : "",
                             "MII access (", requestName, ": ", std::strerror(error), ")"));
    default:
        // Asking for the address involves no register, so the message leaves out the PHY and
        // register given as fillers.
        if (request == SIOCGMIIPHY) throw Refused(concat(shown, ": ", requestName, ": ", std::strerror(error)));
        throw Refused(concat(shown, ": ", requestName, " of PHY ", std::to_string(phy), " register ", reg.text(),
                             ": ", std::strerror(error)));
    }
}

unsigned KernelBus::phyAddress() {
    // The kernel answers in phy_id, which call returns as phy; the other arguments are
    // placeholders.
    const unsigned phy = call(SIOCGMIIPHY, "SIOCGMIIPHY", 0, {0, {}}, 0).phy;
    if (phy > maxPhyAddress) {
        throw Refused(concat(quote(interface_), ": the driver reports PHY address ", std::to_string(phy),
                             ", out of range: give IFACE/ADDR"));
    }
    return phy;
}

std::uint16_t KernelBus::read(unsigned phy, const Register& reg) {
    return call(SIOCGMIIREG, "SIOCGMIIREG", phy, reg, 0).word;
}

void KernelBus::write(unsigned phy, const Register& reg, std::uint16_t word) {
    call(SIOCSMIIREG, "SIOCSMIIREG", phy, reg, word);
}

}  // namespace phyreg
