// SPDX-License-Identifier: MIT
// The kernel's management bus: Linux's MII ioctls on a socket, as phytool
// and mii-tool use them.  SIOCGMIIPHY names the PHY that the interface's
// driver reports; SIOCGMIIREG and SIOCSMIIREG read and write a register,
// Clause 45 ones with the PHY id in the kernel's Clause 45 form (flag
// 0x8000, port address in bits 9-5, device in bits 4-0).  The kernel
// checks CAP_NET_ADMIN before it looks for the interface, so the interface
// is looked up first and a refusal then blamed on the capability.
#pragma once

#include <phyreg/Bus.h>

#include <string>

namespace phyreg {

class PHYREG_API KernelBus : public Bus {
public:
    // ioctl(2) as the bus calls it; a test hands in its own.
    using Ioctl = int (*)(int fd, unsigned long request, void* argument);
    static int systemIoctl(int fd, unsigned long request, void* argument);

    // The bus behind `interface`; Refused when there is no such interface.
    explicit KernelBus(std::string interface, Ioctl ioctl = systemIoctl);
    KernelBus(const KernelBus&) = delete;
    KernelBus& operator=(const KernelBus&) = delete;
    ~KernelBus() override;

    // The address of the PHY the interface's driver reports.
    unsigned phyAddress();
    std::uint16_t read(unsigned phy, const Register& reg) override;
    void write(unsigned phy, const Register& reg, std::uint16_t word) override;

private:
    // What the kernel answered: the PHY id and the word.
    struct Answer {
        std::uint16_t phy, word;
    };
    Answer call(unsigned long request, const char* requestName, unsigned phy, const Register& reg,
                std::uint16_t word);

    std::string interface_;
    Ioctl ioctl_;
    int fd_;
};

}  // namespace phyreg
