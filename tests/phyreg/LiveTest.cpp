// SPDX-License-Identifier: MIT
// The device commands on the kernel's path: the tool run in process with the
// MII ioctl replaced by a PHY of the test's own, so that every request the
// kernel would get (interface, PHY id in both forms, register, value) is
// seen, and the PHY can answer as real ones do: bits that clear themselves,
// bits that do not take a write, a bus that fails.
#include "cli/Errors.h"
#include "cli/Io.h"
#include "cli/Tool.h"

#include <phyreg/Error.h>
#include <phyreg/KernelBus.h>
#include <phyreg/Source.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/mii.h>
#include <linux/seccomp.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace phyreg;
using namespace phyreg::cli;

// A PHY at address 1 behind the interface, its page register at 22 left on
// page 6.  Register 0 behaves as a copper control register does here:
// reset (bit 15) and restartAneg (bit 9) clear themselves, duplex (bit 8)
// is stuck at 1 and bits 5-0 at 0.  The MAC status (page 2, register 19)
// takes no write, and its fifoUnderflowLh (bit 7) is latched: a read
// clears it.  Registers 13 and 14 of page 0 reach the Clause 45 devices'
// registers as IEEE 802.3 22.2.4.3.11-12 has it: 13 the function (bits
// 15:14: address, data, data with post-increment on read and write, on
// write only) and the device (bits 4:0), 14 the device's own latched
// address in address function, else the data there, the address moved on
// after a data access of a post-increment function; Clause 45 requests
// reach them directly, and device 3's registers from 0x8000 are the pages
// (32 a page).  A third party (the driver) may act between two requests.
struct FakePhy {
    unsigned address = 1;
    std::uint16_t page = 6;
    std::map<std::pair<unsigned, unsigned>, std::uint16_t> words = {
        {{0, 0}, 0x1040}, {{0, 1}, 0x796d}, {{0, 2}, 0x1234}, {{0, 3}, 0x5678}, {{0, 17}, 0xac00}, {{2, 19}, 0x0084}, {{2, 21}, 0x1046}, {{6, 27}, 0x1f3c}};
    std::vector<std::string> requests;
    int failWith = 0;                         // errno of every request, when set
    std::pair<unsigned, unsigned> failAt{99, 99};  // the place whose access fails with EIO
    int failSelecting = -1;                        // the page whose selection fails with EIO
    std::pair<unsigned, int> failWriting{99, -1};  // the register of page 0, and the word, whose write fails with EIO
    int raiseSelecting = 0;                        // the signal raised as a page other than 0 is selected
    std::size_t failRequest = 0;                   // the request (1 the first) that fails with EIO
    std::size_t raiseAtRequest = 0;                // the request after which SIGINT is raised
    std::map<std::pair<unsigned, unsigned>, std::uint16_t> mmd = {{{7, 60}, 0x0006}, {{3, 20}, 0x000e}};
    std::uint16_t mmdControl = 0;
    std::map<unsigned, std::uint16_t> mmdAddress;  // each device's latched address
    std::size_t meanwhileAt = 0;                   // the third party acts after this many requests
    std::function<void(FakePhy&)> meanwhile;
    std::vector<std::uint16_t> statusReads;  // the words register 1 gives, one a read, before its own
    std::optional<std::uint16_t> nobody;     // no PHY: every read gives this word, and no write takes
    // On a bus of its own, the PHY answers at `address` alone: at another
    // address a read gives all ones, or, at one of `others`, the
    // identifier there in registers 2 and 3 (of every Clause 45 device
    // too) and all ones in any other; with `absentFails`, a read at an
    // address of no PHY fails with that errno, as some drivers have it.
    bool onABus = false;
    std::map<unsigned, std::uint32_t> others;
    int absentFails = 0;

    std::uint16_t& at(unsigned page, unsigned reg) {
        if (reg == 22) return this->page;
        if (page == 0 && reg == 13) return mmdControl;
        if (page == 0 && reg == 14) {
            std::uint16_t& address = mmdAddress[mmdControl & 0x1fu];
            return (mmdControl & 0xc000) == 0 ? address : mmd[{mmdControl & 0x1fu, address}];
        }
        if (page == 0 && reg == 1 && !statusReads.empty()) {
            words[{0, 1}] = statusReads.front();
            statusReads.erase(statusReads.begin());
        }
        return words[{page, reg}];
    }
};

FakePhy phy;

std::string hex(unsigned n) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04x", n);
    return text;
}

int fakeIoctl(int, unsigned long request, void* argument) {
    auto* ifr = static_cast<ifreq*>(argument);
    auto* mii = reinterpret_cast<mii_ioctl_data*>(&ifr->ifr_ifru);
    if (phy.meanwhile && phy.requests.size() == phy.meanwhileAt) std::exchange(phy.meanwhile, nullptr)(phy);
    const char* name = request == SIOCGMIIPHY ? "SIOCGMIIPHY" : request == SIOCGMIIREG ? "SIOCGMIIREG" : "SIOCSMIIREG";
    std::string line = std::string(name) + " " + ifr->ifr_name;
    if (request != SIOCGMIIPHY) line += " id " + hex(mii->phy_id) + " reg " + hex(mii->reg_num);
    if (request == SIOCSMIIREG) line += " val " + hex(mii->val_in);
    phy.requests.push_back(line);
    if (phy.requests.size() == phy.raiseAtRequest) raise(SIGINT);
    if (phy.requests.size() == phy.failRequest) {
        errno = EIO;
        return -1;
    }
    if (phy.failWith != 0) {
        errno = phy.failWith;
        return -1;
    }
    if (request == SIOCGMIIPHY) {
        mii->phy_id = static_cast<std::uint16_t>(phy.address);
        return 0;
    }
    if (phy.nobody) {
        if (request == SIOCGMIIREG) mii->val_out = *phy.nobody;
        return 0;
    }
    unsigned page = phy.page, reg = mii->reg_num;
    const unsigned address = mii->phy_id & 0x8000 ? mii->phy_id >> 5 & 0x1fu : mii->phy_id & 0x1fu;
    if (phy.onABus && address != phy.address) {
        const auto other = phy.others.find(address);
        if (other == phy.others.end() && phy.absentFails != 0) {
            errno = phy.absentFails;
            return -1;
        }
        const std::uint32_t identifier = other == phy.others.end() ? 0xffffffff : other->second;
        if (request == SIOCGMIIREG) mii->val_out = static_cast<std::uint16_t>(reg == 2 ? identifier >> 16 : reg == 3 ? identifier : 0xffff);
        return 0;
    }
    if (mii->phy_id & 0x8000) {  // Clause 45
        const unsigned device = mii->phy_id & 0x1fu;
        if (device != 3 || reg < 0x8000) {
            std::uint16_t& word = phy.mmd[{device, reg}];
            if (request == SIOCGMIIREG) mii->val_out = word;
            else word = mii->val_in;
            return 0;
        }
        page = (reg - 0x8000) / 32, reg = (reg - 0x8000) % 32;
    }
    const bool selecting = request == SIOCSMIIREG && reg == 22 && mii->val_in == phy.failSelecting;
    const bool failing = request == SIOCSMIIREG && page == 0 && reg == phy.failWriting.first &&
                         mii->val_in == phy.failWriting.second;
    if (std::pair{page, reg} == phy.failAt || selecting || failing) {
        errno = EIO;
        return -1;
    }
    if (request == SIOCSMIIREG && reg == 22 && mii->val_in != 0 && phy.raiseSelecting != 0) raise(phy.raiseSelecting);
    std::uint16_t& word = phy.at(page, reg);
    if (request == SIOCGMIIREG) {
        mii->val_out = word;
        if (page == 2 && reg == 19) word &= 0xff7f;
    } else if (page == 0 && reg == 0) {
        word = static_cast<std::uint16_t>((mii->val_in & ~0x823fu) | 0x0100u);
    } else if (page != 2 || reg != 19) {
        word = mii->val_in;
    }
    const unsigned function = phy.mmdControl >> 14;
    if (page == 0 && reg == 14 && (function == 2 || (function == 3 && request == SIOCSMIIREG))) {
        ++phy.mmdAddress[phy.mmdControl & 0x1fu];
    }
    return 0;
}

// What a test does to a file between its read and its save: another
// program's doing.
std::function<void()> beforeSave;

class Interrupted : public UpdatedFile {
public:
    Interrupted(std::unique_ptr<UpdatedFile> file, std::function<void()> meanwhile)
        : file_(std::move(file)), meanwhile_(std::move(meanwhile)) {}
    std::unique_ptr<Source> read() override { return file_->read(); }
    void save(const Writer& write) override {
        meanwhile_();
        file_->save(write);
    }
    const std::string& name() const noexcept override { return file_->name(); }

private:
    std::unique_ptr<UpdatedFile> file_;
    std::function<void()> meanwhile_;
};

// Standard output in memory, messages kept, files as the process has them,
// and every interface the fake PHY's.
class TestIo : public Io {
public:
    // Echoing, standard output goes to standard error too, in order with
    // the messages.
    explicit TestIo(bool echoing = false)
        : echo(echoing), fd_(memfd_create("phyreg-out", 0)), out_(echoing ? 2 : fd_) {}
    TestIo(const TestIo&) = delete;
    TestIo& operator=(const TestIo&) = delete;
    ~TestIo() override { close(fd_); }

    Output& out() override { return out_; }
    void error(std::string_view message) override {
        errors.append("phyreg: ").append(message).append("\n");
        if (echo) std::fprintf(stderr, "phyreg: %.*s\n", static_cast<int>(message.size()), message.data());
    }
    std::unique_ptr<Source> open(std::string_view name) override { return files_.open(name); }
    std::unique_ptr<KernelBus> interface(std::string_view name) override {
        return std::make_unique<KernelBus>(std::string(name), fakeIoctl);
    }
    std::unique_ptr<UpdatedFile> update(std::string_view name) override {
        return beforeSave ? std::make_unique<Interrupted>(files_.update(name), beforeSave) : files_.update(name);
    }

    std::string output() {
        out_.flush();
        std::string text(static_cast<std::size_t>(lseek(fd_, 0, SEEK_END)), '\0');
        if (pread(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return "(unreadable)";
        return text;
    }

    std::vector<std::string> modelFolders() override { return folders; }
    std::vector<std::string> modelFilesIn(std::string_view folder) override { return files_.modelFilesIn(folder); }

    std::string errors;
    bool echo = false;  // messages also on standard error as they come, for a process that is to die
    std::vector<std::string> folders;  // the model folders searched

private:
    int fd_;
    Output out_;
    ProcessIo files_;
};

struct Outcome {
    int status;
    std::string out, errors;  // the note of a PHY no model claims left out
    std::vector<std::string> requests;
    std::string note;
};

// The folders of model files the next run searches.
std::vector<std::string> modelFolders;

Outcome run(const std::vector<std::string>& words, FakePhy start = FakePhy(), bool echo = false) {
    phy = std::move(start);
    TestIo io(echo);
    io.folders = modelFolders;
    const int status = runTool(words, io);
    Outcome outcome{status, io.output(), io.errors, phy.requests, ""};
    const std::string note = "phyreg: note: no model claims this PHY";
    if (outcome.errors.starts_with(note)) {
        outcome.note = outcome.errors.substr(0, outcome.errors.find('\n') + 1);
        outcome.errors.erase(0, outcome.note.size());
    }
    return outcome;
}

using Requests = std::vector<std::string>;

TEST(PhyregKernel, ReadAsksForThePhyThenSelectsAndRestoresThePage) {
    const Outcome r = run({"read", "--long", "--once", "lo", "macStatus", "BMSR"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.requests, (Requests{"SIOCGMIIPHY lo",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x0016",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0002",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x0013",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0000",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x0001",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006"}));
    // Shown in the order asked for.
    EXPECT_LT(r.out.find("word     0x0084 132"), r.out.find("word     0x796d 31085"));
}

TEST(PhyregKernel, GivenAddressAndClause45Form) {
    EXPECT_EQ(run({"read", "lo/5", "BMSR"}).requests.front(), "SIOCGMIIREG lo id 0x0005 reg 0x0016");
    // Flag 0x8000, port address 5 in bits 9-5, device 3: no page register.
    const Outcome r = run({"--cl45", "read", "--once", "lo/5", "macStatus", "temperature"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.requests, (Requests{"SIOCGMIIREG lo id 0x80a3 reg 0x8053", "SIOCGMIIREG lo id 0x80a3 reg 0x80db"}));
    const Outcome w = run({"--cl45", "write", "lo/31", "macSpecificControl2=0x0004"});
    EXPECT_EQ(w.requests, (Requests{"SIOCGMIIREG lo id 0x83e3 reg 0x8055",
                                    "SIOCSMIIREG lo id 0x83e3 reg 0x8055 val 0x0004",
                                    "SIOCGMIIREG lo id 0x83e3 reg 0x8055"}));
}

TEST(PhyregKernel, WriteReadsBackOnTheSamePage) {
    const Outcome r = run({"write", "lo/1", "macSpecificControl2", "defaultMacSpeed=5"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.requests, (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0016",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0002",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x0015",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0015 val 0x1045",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x0015",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006"}));
    EXPECT_EQ((phy.words[{2, 21}]), 0x1045);
    EXPECT_EQ(phy.page, 6);
}

// Only a field the command wrote that reads back differently is a failure;
// one it did not write, and the bits the PHY changes by itself (their
// access kinds say so), are shown.
TEST(PhyregKernel, ReadBackThatDiffers) {
    const Outcome stuck = run({"write", "lo/1", "BMCR", "duplex=1", "duplex=0"});
    EXPECT_EQ(stuck.status, 1);
    EXPECT_EQ(stuck.errors, "phyreg: warning: copperControl duplex was written 0 and reads back 1\n");
    EXPECT_NE(stuck.out.find("read back  0x1140 4416"), std::string::npos);

    const Outcome other = run({"write", "lo/1", "BMCR", "loopback=1"});  // duplex changes by itself
    EXPECT_EQ(other.status, 0) << other.errors;
    EXPECT_EQ(other.errors, "");
    EXPECT_NE(other.out.find("9   duplex    8     0    0        1"), std::string::npos) << other.out;

    const Outcome reset = run({"write", "lo/1", "BMCR", "reset=1", "restartAneg=1"});
    EXPECT_EQ(reset.status, 0) << reset.errors;
    EXPECT_NE(reset.out.find("reset        15    0    1        0"), std::string::npos) << reset.out;

    const Outcome word = run({"write", "lo/1", "BMCR=0x1040"});  // a whole word writes every field
    EXPECT_EQ(word.status, 1);
    EXPECT_EQ(word.errors, "phyreg: warning: copperControl duplex was written 0 and reads back 1\n");
    const Outcome unnamed = run({"write", "lo/1", "BMCR=0x1141"});  // and the bits no field names
    EXPECT_EQ(unnamed.status, 1);
    EXPECT_EQ(unnamed.errors,
              "phyreg: warning: copperControl bits 0, which no field names, were written 0x1141 and read back "
              "0x1140\n");

    // A whole word to a register of latched fields alone: nothing written.
    const Outcome latched = run({"write", "lo/1", "macStatus=0x0084"});
    EXPECT_EQ(latched.status, 1);
    EXPECT_TRUE(latched.requests.empty());

    // A field software cannot write is refused before the bus is touched.
    const Outcome readOnly = run({"write", "lo/1", "macStatus", "fifoUnderflowLh=1"});
    EXPECT_EQ(readOnly.status, 1);
    EXPECT_EQ(readOnly.errors, "phyreg: MacStatus fifoUnderflowLh is read-only (LH): nothing written\n");
    EXPECT_TRUE(readOnly.requests.empty());
}

// The page register not put back is said, and the status is 1: after a
// failed access, and after one that succeeded, whose result is shown.
TEST(PhyregKernel, PageNotPutBack) {
    FakePhy selectFails;
    selectFails.failSelecting = 2;
    const Outcome select = run({"read", "lo/1", "macStatus"}, selectFails);
    EXPECT_EQ(select.status, 1);
    EXPECT_EQ(select.errors, "phyreg: lo: SIOCSMIIREG of PHY 1 register 22: Input/output error\n");
    EXPECT_EQ(select.requests.back(), "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006");  // tried all the same

    FakePhy restoreFails;
    restoreFails.failSelecting = 6;
    const Outcome restore = run({"write", "lo/1", "macSpecificControl2=0x1045"}, restoreFails);
    EXPECT_EQ(restore.status, 1);
    EXPECT_EQ(restore.errors,
              "phyreg: the page register was not put back to 0x0006: lo: SIOCSMIIREG of PHY 1 register 22: "
              "Input/output error\n");
    EXPECT_NE(restore.out.find("read back  0x1045 4165"), std::string::npos) << restore.out;
    EXPECT_EQ(phy.page, 2);

    FakePhy bothFail = restoreFails;
    bothFail.failAt = {2, 19};
    const Outcome both = run({"read", "lo/1", "macStatus"}, bothFail);
    EXPECT_EQ(both.errors,
              "phyreg: the page register was not put back to 0x0006: lo: SIOCSMIIREG of PHY 1 register 22: "
              "Input/output error\nphyreg: lo: SIOCGMIIREG of PHY 1 register 19: Input/output error\n");
}

TEST(PhyregKernel, SnapshotNamesTheInterfaceAndAddress) {
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    const Outcome r = run({"snapshot", "lo"});
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "# phyreg snapshot of lo, PHY address 1, 1970-01-01T00:00:00Z, identifier 0x12345678");
    EXPECT_NE(r.out.find("\n0:22 0x0006  # pageReg\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n6:27 0x1f3c  # temperature\n"), std::string::npos) << r.out;
}

TEST(PhyregKernel, DryRunWritesOnlyThePageRegister) {
    const Outcome r = run({"write", "--dry-run", "lo/1", "macSpecificControl2", "defaultMacSpeed=5"});
    EXPECT_EQ(r.status, 0) << r.errors;
    for (const std::string& request : r.requests) {
        if (request.starts_with("SIOCSMIIREG")) {
            EXPECT_NE(request.find("reg 0x0016"), std::string::npos) << request;
        }
    }
    EXPECT_EQ(r.requests.size(), 4u);
    EXPECT_NE(r.out.find("would write  0x1045 4165"), std::string::npos) << r.out;
    EXPECT_EQ((phy.words[{2, 21}]), 0x1046);
}

// A failing access in the middle still puts the page back, and the other
// registers are read and shown.
TEST(PhyregKernel, FailureRestoresThePage) {
    FakePhy failing;
    failing.failAt = {2, 19};
    const Outcome r = run({"read", "--long", "lo/1", "BMSR", "macStatus", "temperature"}, failing);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("entry    macStatus\naddress  2:19\ntype     ZovIvidov::MacStatus\nword     -\n"
                         "error    lo: SIOCGMIIREG of PHY 1 register 19: Input/output error\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("entry    temperature"), std::string::npos) << r.out;
    EXPECT_EQ(r.errors, "phyreg: lo: SIOCGMIIREG of PHY 1 register 19: Input/output error\n");
    EXPECT_EQ(r.requests.back(), "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006");
    EXPECT_EQ(phy.page, 6);
}

TEST(PhyregKernel, RefusalsAsTheKernelGivesThem) {
    const struct {
        int error;
        std::string message;
    } cases[] = {
        {EPERM, "phyreg: lo: MII register access needs CAP_NET_ADMIN (Operation not permitted)\n"},
        {EOPNOTSUPP, "phyreg: lo: the interface's driver has no MII access (SIOCGMIIPHY: Operation not supported)\n"},
        {ENODEV, "phyreg: lo: no PHY is attached to the interface, or it is down (SIOCGMIIPHY: No such device)\n"},
        {EBUSY, "phyreg: lo: SIOCGMIIPHY: Device or resource busy\n"},
    };
    for (const auto& c : cases) {
        FakePhy refusing;
        refusing.failWith = c.error;
        const Outcome r = run({"snapshot", "lo"}, refusing);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.errors, c.message);
    }
    FakePhy farAway;
    farAway.address = 0xffff;
    EXPECT_EQ(run({"read", "lo"}, farAway).errors,
              "phyreg: lo: the driver reports PHY address 65535, out of range: give IFACE/ADDR\n");
    const Outcome range = run({"read", "lo/32"});
    EXPECT_EQ(range.errors, "phyreg: PHY address 32 is out of range (0 to 31): lo/32\n");
    EXPECT_TRUE(range.requests.empty());
    EXPECT_EQ(run({"read", "nosuch0"}).errors, "phyreg: nosuch0: no such network interface\n");
    EXPECT_EQ(run({"read", "lo", "LedSetting"}).errors, "phyreg: no register of the map is named LedSetting\n");
}

// A Clause 45 register over Clause 22: page 0 selected, register 13 read
// as found, the device in 13, the register in 14, the data function in 13
// and the data in 14; then 13 and the page put back.  With --cl45, one
// request of the device's own.
TEST(PhyregKernel, Clause45RegistersOverRegisters13And14OrDirectly) {
    FakePhy found;
    found.mmdControl = 0x0003;
    const Outcome r = run({"--trace", "read", "lo/1", "7.60"}, found);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.requests, (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0016", "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0000",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x000d", "SIOCSMIIREG lo id 0x0001 reg 0x000d val 0x0007",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x000e val 0x003c",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x000d val 0x4007",
                                    "SIOCGMIIREG lo id 0x0001 reg 0x000e", "SIOCSMIIREG lo id 0x0001 reg 0x000d val 0x0003",
                                    "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006"}));
    EXPECT_EQ(r.errors, "phyreg: trace: read  phy 1 reg 22: 0x0006\nphyreg: trace: write phy 1 reg 22: 0x0000\n"
                        "phyreg: trace: read  phy 1 reg 13: 0x0003\nphyreg: trace: write phy 1 reg 13: 0x0007\n"
                        "phyreg: trace: write phy 1 reg 14: 0x003c\nphyreg: trace: write phy 1 reg 13: 0x4007\n"
                        "phyreg: trace: read  phy 1 reg 14: 0x0006\nphyreg: trace: write phy 1 reg 13: 0x0003\n"
                        "phyreg: trace: write phy 1 reg 22: 0x0006\n");
    EXPECT_NE(r.out.find("address  7.0x003c\ntype     ieee802.3::anEeeAdvertisement1\nword     0x0006 6\n"),
              std::string::npos)
        << r.out;

    const Outcome w = run({"write", "lo/1", "7.60=0x1"});
    EXPECT_EQ(w.status, 0) << w.errors;
    EXPECT_EQ((phy.mmd[{7, 60}]), 0x0001);
    EXPECT_EQ(phy.mmdControl, 0x0000);
    EXPECT_EQ(phy.page, 6);

    const Outcome direct = run({"--cl45", "--trace", "read", "lo/1", "7.60"});
    EXPECT_EQ(direct.requests, (Requests{"SIOCGMIIREG lo id 0x8027 reg 0x003c"}));
    EXPECT_EQ(direct.errors, "phyreg: trace: read  phy 1 dev 7 reg 0x003c: 0x0006\n");
}

// Register 13 that cannot be put back is said, and the page is put back
// all the same; a register 13 that cannot be read stops the access before
// it changes anything.
TEST(PhyregKernel, Register13NotPutBack) {
    FakePhy stuck;
    stuck.mmdControl = 0x0003;
    stuck.failWriting = {13, 0x0003};
    const Outcome r = run({"read", "lo/1", "7.60"}, stuck);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "phyreg: register 13 was not put back to 0x0003: lo: SIOCSMIIREG of PHY 1 register 13: "
                        "Input/output error\n");
    EXPECT_NE(r.out.find("word     0x0006 6\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.requests.back(), "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006");
    EXPECT_EQ(phy.page, 6);

    FakePhy unreadable;
    unreadable.failAt = {0, 13};
    const Outcome u = run({"read", "lo/1", "7.60"}, unreadable);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.errors, "phyreg: lo: SIOCGMIIREG of PHY 1 register 13: Input/output error\n");
    EXPECT_EQ(u.requests.back(), "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006");
}

// The requests of PHY 1 on lo: a read, and a write.
std::string get(unsigned reg) { return "SIOCGMIIREG lo id 0x0001 reg " + hex(reg); }
std::string set(unsigned reg, unsigned word) { return "SIOCSMIIREG lo id 0x0001 reg " + hex(reg) + " val " + hex(word); }

Requests joined(std::initializer_list<Requests> parts) {
    Requests all;
    for (const Requests& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Device 7's register 60 read, and written with its read-back, from page 3
// with register 13 found in each function, device 7's address at 0x0010:
// register 13 read, device 7's address read without moving it when 13
// names device 7 (14 as it stands in address function, else after 13 is
// set to address function), the address set once, then the accesses of
// 14; device 7's address and 13 put back as found, then the page.  Device
// 7's address is no one's window while 13 names device 3: it stays at 60.
TEST(PhyregKernel, TheWindowOverRegisters13And14PutBackAsFound) {
    struct Case {
        std::uint16_t found;
        Requests setup, putBack;
    };
    const Requests toData = {set(14, 0x3c), set(13, 0x4007)};
    const Requests readAddress = {set(13, 0x0007), get(14)};
    const Requests addressBack = {set(13, 0x0007), set(14, 0x0010)};
    const Case cases[] = {
        {0x0003, joined({{get(13), set(13, 0x0007)}, toData}), {set(13, 0x0003)}},  // another device's address
        {0x0007, joined({{get(13), get(14)}, toData}), {set(13, 0x0007), set(14, 0x0010)}},  // device 7's address
        {0x4007, joined({{get(13)}, readAddress, toData}), joined({addressBack, {set(13, 0x4007)}})},
        {0x8007, joined({{get(13)}, readAddress, toData}), joined({addressBack, {set(13, 0x8007)}})},
        {0xc007, joined({{get(13)}, readAddress, toData}), joined({addressBack, {set(13, 0xc007)}})},
    };
    const struct {
        std::vector<std::string> command;
        Requests accesses;
        std::uint16_t left;
    } commands[] = {
        {{"read", "lo/1", "7.60"}, {get(14)}, 0x0006},
        {{"write", "lo/1", "7.60=0x0005"}, {get(14), set(14, 0x0005), get(14)}, 0x0005},
    };
    for (const auto& command : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(command.command.front() + " with 13 found " + hex(c.found));
            FakePhy start;
            start.page = 3;
            start.mmdControl = c.found;
            start.mmdAddress = {{3, 0x0020}, {7, 0x0010}};
            const Outcome r = run(command.command, start);
            EXPECT_EQ(r.status, 0) << r.errors;
            EXPECT_EQ(r.requests, joined({{get(22), set(22, 0)}, c.setup, command.accesses, c.putBack, {set(22, 3)}}));
            EXPECT_EQ(phy.page, 3);
            EXPECT_EQ(phy.mmdControl, c.found);
            EXPECT_EQ(phy.mmdAddress[3], 0x0020);
            EXPECT_EQ(phy.mmdAddress[7], c.found == 0x0003 ? 60 : 0x0010);
            EXPECT_EQ((phy.mmd[{7, 60}]), command.left);
        }
    }
    // --trace shows every access, the put back among them.
    FakePhy start;
    start.mmdControl = 0x8007;
    start.mmdAddress = {{7, 0x0010}};
    const Outcome traced = run({"--trace", "read", "lo/1", "7.60"}, start);
    EXPECT_EQ(traced.errors, "phyreg: trace: read  phy 1 reg 22: 0x0006\nphyreg: trace: write phy 1 reg 22: 0x0000\n"
                             "phyreg: trace: read  phy 1 reg 13: 0x8007\nphyreg: trace: write phy 1 reg 13: 0x0007\n"
                             "phyreg: trace: read  phy 1 reg 14: 0x0010\nphyreg: trace: write phy 1 reg 14: 0x003c\n"
                             "phyreg: trace: write phy 1 reg 13: 0x4007\nphyreg: trace: read  phy 1 reg 14: 0x0006\n"
                             "phyreg: trace: write phy 1 reg 13: 0x0007\nphyreg: trace: write phy 1 reg 14: 0x0010\n"
                             "phyreg: trace: write phy 1 reg 13: 0x8007\nphyreg: trace: write phy 1 reg 22: 0x0006\n");
}

// Device 7's address that cannot be put back is said; register 13 and the
// page are put back all the same.
TEST(PhyregKernel, AnAddressNotPutBack) {
    FakePhy stuck;
    stuck.mmdControl = 0x4007;
    stuck.mmdAddress = {{7, 0x0010}};
    stuck.failWriting = {14, 0x0010};
    const Outcome r = run({"read", "lo/1", "7.60"}, stuck);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "phyreg: device 7's address was not put back to 0x0010: lo: SIOCSMIIREG of PHY 1 register 14: "
                        "Input/output error\n");
    EXPECT_NE(r.out.find("word     0x0006 6\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.requests, (Requests{get(22), set(22, 0), get(13), set(13, 0x0007), get(14), set(14, 0x3c),
                                    set(13, 0x4007), get(14), set(13, 0x0007), set(14, 0x0010), set(13, 0x4007),
                                    set(22, 6)}));
    EXPECT_EQ(phy.mmdControl, 0x4007);
    EXPECT_EQ(phy.page, 6);
}

// 0:14 read or written as it stands: register 13 read first, and a
// warning when its function moved device 7's address on (a read with
// post-increment on read and write, a write with either), also in JSON.
// The read-back of a write that moved the address reads the register
// after: it differs.
TEST(PhyregKernel, AnAccessOf14ThatMovesTheAddressWarns) {
    const std::string moved = "phyreg: warning: register 13 is 0x8007, data with post-increment: this ";
    const std::string movedOnWrite =
        "phyreg: warning: register 13 is 0xc007, data with post-increment on write: this write of 0:14 moved device "
        "7's address on by one\n";
    const std::string by = " of 0:14 moved device 7's address on by one\n";
    const std::string differs = "phyreg: warning: mmdAccessData addressOrData was written 1 and reads back 0\n";
    const struct {
        std::vector<std::string> command;
        std::uint16_t control;
        Requests accesses;
        std::string errors;
        std::uint16_t address;  // device 7's, after
    } cases[] = {
        {{"read", "lo/1", "0:14"}, 0x8007, {get(13), get(14)}, moved + "read" + by, 0x0011},
        {{"-j", "read", "lo/1", "mmdAccessData"}, 0x8007, {get(13), get(14)}, moved + "read" + by, 0x0011},
        {{"read", "lo/1", "0:14"}, 0xc007, {get(13), get(14)}, "", 0x0010},
        {{"read", "lo/1", "0:14"}, 0x4007, {get(13), get(14)}, "", 0x0010},
        {{"read", "lo/1", "0:14"}, 0x0007, {get(13), get(14)}, "", 0x0010},
        {{"write", "lo/1", "0:14=0x0001"}, 0xc007, {get(13), get(14), get(13), set(14, 1), get(13), get(14)},
         movedOnWrite + differs, 0x0011},
        {{"write", "lo/1", "0:14=0x0001"}, 0x8007, {get(13), get(14), get(13), set(14, 1), get(13), get(14)},
         moved + "read" + by + moved + "write" + by + moved + "read" + by + differs, 0x0013},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command[c.command.size() - 1] + " with 13 " + hex(c.control));
        FakePhy start;
        start.mmdControl = c.control;
        start.mmdAddress = {{7, 0x0010}};
        const Outcome r = run(c.command, start);
        EXPECT_EQ(r.requests, joined({{get(22), set(22, 0)}, c.accesses, {set(22, 6)}}));
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.status, c.errors.find("reads back") == std::string::npos ? 0 : 1);
        EXPECT_EQ(phy.mmdAddress[7], c.address);
        EXPECT_EQ(phy.mmdControl, c.control);
        if (c.command[0] == "-j") {
            EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;  // standard error's alone
        }
    }
}

// read DEVICE reads registers 2 and 3 first and shows the identifier and
// its parts; id shows them alone.
TEST(PhyregKernel, Identity) {
    const Outcome whole = run({"read", "lo/1"});
    EXPECT_EQ(whole.requests[2], "SIOCGMIIREG lo id 0x0001 reg 0x0002");
    EXPECT_EQ(whole.requests[3], "SIOCGMIIREG lo id 0x0001 reg 0x0003");
    EXPECT_EQ(whole.out.substr(0, whole.out.find("\n\n")),
              "identifier    0x12345678\noui           0x048d15\nmodel number  39\nrevision      8");
    const Outcome id = run({"id", "lo/1"});
    EXPECT_EQ(id.status, 0) << id.errors;
    EXPECT_EQ(id.out, "identifier    0x12345678\noui           0x048d15\nmodel number  39\nrevision      8\n"
                      "model         builtin (no model claims identifier 0x12345678)\n");
    FakePhy failing;
    failing.failAt = {0, 3};
    const Outcome none = run({"-j", "id", "lo/1"}, failing);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.errors, "phyreg: the PHY has no identity (registers 2 and 3): lo: SIOCGMIIREG of PHY 1 register 3: "
                           "Input/output error\n");
}

// Where every read gives all ones (no PHY drives the bus) or all zeros, no
// PHY answers: a command of the whole PHY says so, status 1, having read
// registers 2 and 3 and nothing else (as they stand where a model file is
// to be chosen by them, else page-safe); a register named is read, with a
// note.
TEST(PhyregKernel, NoPhyAnswers) {
    const Requests probe{"SIOCGMIIREG lo id 0x0005 reg 0x0002", "SIOCGMIIREG lo id 0x0005 reg 0x0003"};
    const Requests session{"SIOCGMIIREG lo id 0x0005 reg 0x0016", "SIOCSMIIREG lo id 0x0005 reg 0x0016 val 0x0000",
                           "SIOCGMIIREG lo id 0x0005 reg 0x0002", "SIOCGMIIREG lo id 0x0005 reg 0x0003",
                           "SIOCSMIIREG lo id 0x0005 reg 0x0016 val 0xffff"};
    const struct {
        std::vector<std::string> words;
        Requests requests;  // where all ones answer; all zeros read page 0 and select nothing
    } cases[] = {
        {{"id", "lo/5"}, session},
        {{"-j", "id", "lo/5"}, session},
        {{"read", "lo/5"}, session},
        {{"snapshot", "lo/5"}, session},
        {{"watch", "lo/5", "--count", "2"}, session},
        {{"status", "lo/5"}, session},
        {{"--model", "ieee802.3", "status", "lo/5"}, probe},
    };
    for (const auto& c : cases) {
        for (const std::uint16_t word : {0xffff, 0x0000}) {
            FakePhy empty;
            empty.nobody = word;
            const Outcome r = run(c.words, empty);
            const std::string identifier = word == 0 ? "0x00000000" : "0xffffffff";
            EXPECT_EQ(r.status, 1) << c.words[1];
            EXPECT_EQ(r.out, "") << c.words[1];
            EXPECT_EQ(r.errors, "phyreg: no PHY answers at lo address 5 (identifier " + identifier + ")\n") << c.words[1];
            Requests requests = c.requests;
            if (word == 0 && requests == session) requests = {session[0], session[2], session[3]};
            EXPECT_EQ(r.requests, requests) << c.words[1] << " " << identifier;
        }
    }
    // A model file that claims an identifier: the identifier is read as it
    // stands to choose, and the whole map refused there.
    FakePhy empty;
    empty.nobody = 0xffff;
    modelFolders = {PHYREG_SAMPLES "/models"};
    const Outcome claimed = run({"read", "lo/5"}, empty);
    const Outcome named = run({"read", "lo/5", "BMSR"}, empty);
    modelFolders.clear();
    EXPECT_EQ(claimed.status, 1);
    EXPECT_EQ(claimed.errors, "phyreg: no PHY answers at lo address 5 (identifier 0xffffffff)\n");
    EXPECT_EQ(claimed.requests, probe);
    EXPECT_EQ(named.status, 0) << named.errors;
    EXPECT_EQ(named.errors, "phyreg: note: no PHY answers at lo address 5 (identifier 0xffffffff): the words are the "
                            "bus's own\n");
    EXPECT_NE(named.out.find("word     0xffff"), std::string::npos) << named.out;
}

// No model claims the PHY: a note says how to claim it, and its
// identifier is not read for a choice no file could make.  A model file
// that claims it: registers 2 and 3 read as they stand, before any page is
// selected, and no note.
TEST(PhyregKernel, TheModelOfALivePhy) {
    const Outcome unclaimed = run({"read", "lo/1", "BMSR"});
    EXPECT_EQ(unclaimed.note, "phyreg: note: no model claims this PHY: decoded by builtin; claim its identifier in a "
                              "model file that extends [builtin], or give --model\n");
    EXPECT_EQ(unclaimed.requests.front(), "SIOCGMIIREG lo id 0x0001 reg 0x0016");

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("phyreg-live-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "board.yaml") << "name: board\nextends: [builtin]\nidentifiers: [{value: 0x12345670, mask: 0xfffffff0}]\n"
                                            "registers:\n  - {name: vendor, place: '0:30', fields: [{name: on, bits: 0, access: RW}]}\n";
    std::ofstream(folder / "other.yaml") << "name: other\nidentifiers: [{value: 0x22220000, mask: 0xffff0000}]\n";
    modelFolders = {folder.string()};
    FakePhy onPage0;
    onPage0.page = 0;
    const Outcome claimed = run({"read", "lo/1", "BMSR"}, onPage0);
    const Outcome id = run({"id", "lo/1"});  // left on page 6: registers 2 and 3 read again on page 0
    const Outcome other = run({"--model", "other", "id", "lo/1"}, onPage0);
    modelFolders.clear();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(claimed.status, 0) << claimed.errors;
    EXPECT_EQ(claimed.note, "");
    EXPECT_EQ(claimed.requests, (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0002", "SIOCGMIIREG lo id 0x0001 reg 0x0003",
                                          "SIOCGMIIREG lo id 0x0001 reg 0x0016", "SIOCGMIIREG lo id 0x0001 reg 0x0001"}));
    EXPECT_NE(id.out.find("model         board (claims 0x12345670/0xfffffff0: " + (folder / "board.yaml").string() + ")\n"),
              std::string::npos)
        << id.out;
    // A model without pages touches no page register, and --model
    // silences the note.
    EXPECT_EQ(other.note, "");
    EXPECT_EQ(id.note, "");
    EXPECT_EQ(std::vector(id.requests.begin(), id.requests.begin() + 7),
              (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0002", "SIOCGMIIREG lo id 0x0001 reg 0x0003",
                        "SIOCGMIIREG lo id 0x0001 reg 0x0016", "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0000",
                        "SIOCGMIIREG lo id 0x0001 reg 0x0002", "SIOCGMIIREG lo id 0x0001 reg 0x0003",
                        "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006"}));
    EXPECT_EQ(other.requests, (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0002", "SIOCGMIIREG lo id 0x0001 reg 0x0003"}));
    EXPECT_NE(other.out.find("model         other (--model)\n"), std::string::npos) << other.out;
}

// status on a live PHY: the link status read twice, the first read giving
// what latched, the second the link as it is; the page put back.
TEST(PhyregKernel, StatusSaysTheLinkAsLatchedAndAsNow) {
    FakePhy flapped;
    flapped.page = 0;
    flapped.statusReads = {0x7969, 0x796d};
    for (const auto& [reg, word] : {std::pair{4u, 0x01e1}, {5u, 0xc1e1}, {9u, 0x0300}, {10u, 0x3800}, {15u, 0x3000}}) {
        flapped.words[{0, reg}] = static_cast<std::uint16_t>(word);
    }
    const Outcome up = run({"status", "lo/1"}, flapped);
    EXPECT_EQ(up.status, 0) << up.errors;
    EXPECT_EQ(up.out, "link up (down since the last read), 1000 Mb/s full duplex, auto-negotiated, slave\n");
    EXPECT_EQ(std::count(up.requests.begin(), up.requests.end(), "SIOCGMIIREG lo id 0x0001 reg 0x0001"), 2);
    EXPECT_EQ(up.requests.back(), "SIOCGMIIREG lo id 0x0001 reg 0x0011");  // the copper specific status, last

    FakePhy down = flapped;
    down.statusReads = {0x7949, 0x7949};
    down.page = 2;
    const Outcome none = run({"status", "lo/1"}, down);
    EXPECT_EQ(none.status, 3) << none.errors;
    EXPECT_EQ(none.out, "link down (auto-negotiation enabled, not complete)\n");
    EXPECT_EQ(none.requests.back(), "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0002");  // page 2 put back
}

// A register read that finds a latched field at its latched value is read
// a second time, and both are shown where they differ; one whose latched
// fields read as idle is read once, and so is every one with --once.
TEST(PhyregKernel, LatchedBitsAsLatchedAndNow) {
    FakePhy dropped;
    dropped.page = 0;
    dropped.statusReads = {0x7949, 0x796d};  // the link was lost, and is back
    const std::string status = "SIOCGMIIREG lo id 0x0001 reg 0x0001";
    const Outcome r = run({"read", "lo/1", "BMSR"}, dropped);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.requests, (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0016", status, status}));
    EXPECT_EQ(r.out, "entry    copperStatus\naddress  0:1\ntype     ZovIvidov::CopperStatus\nword     0x7949 31049\n"
                     "now      0x796d 31085  anegComplete 0 (now 1), linkStatusLl 0 (latched; now 1)\n\n"
                     "id  name           kind   type  bits   access  text\n"
                     "2   value          word   U32   15..0  RO      31049\n"
                     "3   anegComplete   field  U1    5      RO      0\n"
                     "4   remoteFaultLh  field  U1    4      LH      0\n"
                     "5   linkStatusLl   field  U1    2      LL      0\n"
                     "6   jabberLh       field  U1    1      LH      0\n");

    const Outcome json = run({"-j", "read", "lo/1", "BMSR"}, dropped);
    EXPECT_NE(json.out.find("\"word\":31049"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"now\":{\"model\":\"builtin\",\"entry\":\"copperStatus\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"word\":31085"), std::string::npos) << json.out;

    const Outcome table = run({"read", "lo/1", "BMSR", "BMCR"}, dropped);
    EXPECT_NE(table.out.find("CopperStatus   anegComplete 0 (now 1), linkStatusLl 0 (latched; now 1)\n"),
              std::string::npos)
        << table.out;

    const Outcome once = run({"read", "--once", "lo/1", "BMSR"}, dropped);
    EXPECT_EQ(std::count(once.requests.begin(), once.requests.end(), status), 1);
    EXPECT_EQ(once.out.find("now "), std::string::npos) << once.out;

    FakePhy steady;  // linkStatusLl 1, nothing latched: read once
    steady.page = 0;
    const Outcome idle = run({"read", "lo/1", "BMSR"}, steady);
    EXPECT_EQ(idle.requests, (Requests{"SIOCGMIIREG lo id 0x0001 reg 0x0016", status}));

    FakePhy still;  // down, and still down: read twice, shown once
    still.page = 0;
    still.statusReads = {0x7949, 0x7949};
    const Outcome down = run({"read", "lo/1", "BMSR"}, still);
    EXPECT_EQ(std::count(down.requests.begin(), down.requests.end(), status), 2);
    EXPECT_EQ(down.out.find("now "), std::string::npos) << down.out;
}

// The text of watch's lines without their times.
std::string untimed(const std::string& out) {
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.append(line.substr(line.find(' ') + 1)).append("\n");
    return lines;
}

// Three readings of a PHY whose link goes down and comes back: the first
// reading whole, then a line for each change, fields old -> new.
TEST(PhyregKernel, WatchPrintsTheChanges) {
    FakePhy flapping;
    flapping.statusReads = {0x796d, 0x7969, 0x7969};
    const Outcome r = run({"watch", "lo/1", "BMSR", "7.60", "--count", "3", "--interval", "1"}, flapping);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(untimed(r.out), "0:1 copperStatus 0x796d anegComplete=1 linkStatusLl=1\n"
                              "7.0x003c anEeeAdvertisement1 0x0006 eee1000T=1 eee100Tx=1\n"
                              "0:1 copperStatus 0x796d -> 0x7969 linkStatusLl 1 -> 0\n");
    const std::string time = r.out.substr(0, r.out.find(' '));
    EXPECT_EQ(time.size(), 24u) << time;  // 2026-12-25T05:00:01.002Z
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(phy.page, 6);

    const Outcome json = run({"-j", "watch", "lo/1", "BMSR", "--count", "2", "--interval", "0"}, flapping);
    EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2);
    EXPECT_NE(json.out.find("\"old\":{\"model\":\"builtin\",\"entry\":\"copperStatus\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"changed\":[\"linkStatusLl\"]"), std::string::npos) << json.out;

    const Outcome steady = run({"watch", "lo/1", "BMSR", "--count", "3", "--interval", "0"});
    EXPECT_EQ(untimed(steady.out), "0:1 copperStatus 0x796d anegComplete=1 linkStatusLl=1\n");

    // A register that cannot be read: every reading made, then status 1.
    FakePhy failing;
    failing.failAt = {0, 1};
    const Outcome failed = run({"watch", "lo/1", "BMSR", "BMCR", "--count", "2", "--interval", "0"}, failing);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(untimed(failed.out), "0:1 copperStatus - lo: SIOCGMIIREG of PHY 1 register 1: Input/output error\n"
                                   "0:0 copperControl 0x1040 anegEnable=1 speedSelectMsb=1\n");
    EXPECT_EQ(std::count(failed.requests.begin(), failed.requests.end(), "SIOCGMIIREG lo id 0x0001 reg 0x0001"), 2);
}

// Each reading of watch is a session of its own: the driver's page and
// register 13, changed between two readings, are what the second reading
// finds and puts back.
TEST(PhyregKernel, WatchFindsThePageAfreshEachReading) {
    FakePhy driven;
    driven.mmdAddress = {{7, 60}};
    driven.meanwhileAt = 11;  // after the first reading
    driven.meanwhile = [](FakePhy& p) {
        p.page = 1;
        p.mmdControl = 0x0003;
    };
    const Outcome r = run({"watch", "lo/1", "macStatus", "7.60", "--count", "2", "--interval", "0"}, driven);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.requests, (Requests{get(22), set(22, 2), get(19), set(22, 0), get(13), set(13, 0x0007), set(14, 0x3c),
                                    set(13, 0x4007), get(14), set(13, 0x0000), set(22, 6),
                                    // the driver: page 1, register 13 = 0x0003
                                    get(22), set(22, 2), get(19), set(22, 0), get(13), set(13, 0x0007), set(14, 0x3c),
                                    set(13, 0x4007), get(14), set(13, 0x0003), set(22, 1)}));
    EXPECT_EQ(phy.page, 1);
    EXPECT_EQ(phy.mmdControl, 0x0003);
}

// A signal that comes while a page is selected waits until the page is put
// back, and then ends the tool as it would have: the trace ends with the
// restore.
// The signals the tool holds at their default action in a death test's
// child, whatever the test was started with: a job started in the
// background by a shell without job control has SIGINT ignored.
Outcome runWithDefaultSignals(const std::vector<std::string>& words, FakePhy start) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, SIG_DFL);
    return run(words, std::move(start), true);
}

TEST(PhyregKernelDeathTest, ASignalWaitsForThePageToBePutBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        FakePhy raising;
        raising.raiseSelecting = signal;
        EXPECT_EXIT(runWithDefaultSignals({"--trace", "read", "--once", "lo/1", "macStatus"}, raising),
                    testing::KilledBySignal(signal),
                    "write phy 1 reg 22: 0x0002\nphyreg: trace: read  phy 1 reg 19: 0x0084\n"
                    "phyreg: trace: write phy 1 reg 22: 0x0006\n$")
            << strsignal(signal);
    }
}

// A write says what reached the PHY, first, whatever stops it: a failed
// access after the word went out says it written, one before says nothing
// written; the cause after, status 1.  JSON says the same.
TEST(PhyregKernel, AStoppedWriteSaysWhatWasWritten) {
    const std::string write0 = "SIOCSMIIREG lo id 0x0001 reg 0x0000 val 0x1240";
    const struct {
        std::size_t failing;  // the request that fails: 1 reads the page register
        std::string out, errors;
    } cases[] = {
        {3, "nothing written\n", "phyreg: lo: SIOCGMIIREG of PHY 1 register 0: Input/output error\n"},
        {4, "nothing written\n", "phyreg: lo: SIOCSMIIREG of PHY 1 register 0: Input/output error\n"},
        {5, "copperControl 0x1240 written\n", "phyreg: lo: SIOCGMIIREG of PHY 1 register 0: Input/output error\n"},
    };
    for (const auto& c : cases) {
        FakePhy failing;
        failing.failRequest = c.failing;
        const Outcome r = run({"write", "lo/1", "BMCR", "restartAneg=1"}, failing);
        EXPECT_EQ(r.status, 1) << c.failing;
        EXPECT_EQ(r.out, c.out) << c.failing;
        EXPECT_EQ(r.errors, c.errors) << c.failing;
        EXPECT_EQ(r.requests.back(), "SIOCSMIIREG lo id 0x0001 reg 0x0016 val 0x0006") << c.failing;  // page put back
        EXPECT_EQ(phy.page, 6);
    }
    FakePhy failing;
    failing.failRequest = 5;
    const Outcome json = run({"-j", "write", "lo/1", "BMCR", "restartAneg=1"}, failing);
    EXPECT_EQ(json.out, "{\"entry\":\"copperControl\",\"address\":{\"page\":0,\"offset\":0},\"written\":4672,"
                        "\"error\":\"lo: SIOCGMIIREG of PHY 1 register 0: Input/output error\"}\n");

    // The page not put back: the whole write said, then the failure.
    failing.failRequest = 6;
    const Outcome restore = run({"write", "lo/1", "BMCR", "restartAneg=1"}, failing);
    EXPECT_EQ(restore.status, 1);
    EXPECT_NE(restore.out.find("read back  0x1140 4416\n"), std::string::npos) << restore.out;
    EXPECT_EQ(restore.errors, "phyreg: the page register was not put back to 0x0006: lo: SIOCSMIIREG of PHY 1 "
                              "register 22: Input/output error\n");
}

// A whole word to a register of read-only fields alone is refused before
// the bus, as a field is; one that changes a read-only field of another
// register is written, with a warning naming the field.
TEST(PhyregKernel, AWholeWordAndReadOnlyFields) {
    const Outcome refused = run({"write", "lo/1", "BMSR=0"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "phyreg: CopperStatus is read-only (RO, LH, LL): nothing written\n");
    EXPECT_TRUE(refused.requests.empty());
    EXPECT_EQ(run({"write", "lo/1", "macStatus=0"}).errors, "phyreg: MacStatus is read-only (LH): nothing written\n");

    const Outcome mixed = run({"write", "lo/1", "0:7=0x0801"});
    EXPECT_EQ(mixed.status, 0) << mixed.errors;
    EXPECT_EQ(mixed.errors, "phyreg: warning: anNextPageTransmit 0x0801 differs from 0x0000 in read-only field "
                            "toggle, which the PHY keeps\n");
    EXPECT_EQ((phy.words[{0, 7}]), 0x0801);
}

// A signal during a write waits until what reached the PHY is said: before
// the word went out, nothing written; after it, the word written, and no
// read-back; after the read-back, the whole write.  Then it ends the tool.
TEST(PhyregKernelDeathTest, ASignalInAWriteSaysWhatWasWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string start = "phyreg: trace: read  phy 1 reg 22: 0x0006\n"
                              "phyreg: trace: write phy 1 reg 22: 0x0000\n"
                              "phyreg: trace: read  phy 1 reg 0: 0x1040\n";
    const std::string putBack = "phyreg: trace: write phy 1 reg 22: 0x0006\n";
    const std::string before = start + putBack + "nothing written\n"
                               "phyreg: a signal \\(Interrupt\\) came before the word went out\n$";
    const std::string after = start + "phyreg: trace: write phy 1 reg 0: 0x1240\n" + putBack +
                              "copperControl 0x1240 written\n"
                              "phyreg: a signal \\(Interrupt\\) came before the read-back\n$";
    const std::string whole = "read back  0x1140 4416\n.*restartAneg +9 +0 +1 +0\n";
    const std::string expected[] = {before, before, before, after, whole, whole};
    for (std::size_t request = 1; request <= 6; ++request) {
        FakePhy raising;
        raising.raiseAtRequest = request;
        EXPECT_EXIT(runWithDefaultSignals({"--trace", "write", "lo/1", "BMCR", "restartAneg=1"}, raising),
                    testing::KilledBySignal(SIGINT), expected[request - 1])
            << request;
    }
}

// A signal the tool was started with ignored stays ignored: it is held
// and let go as any other, and the command runs to its end.
TEST(PhyregKernelDeathTest, AnIgnoredSignalStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FakePhy raising;
    raising.raiseSelecting = SIGINT;
    EXPECT_EXIT(
        {
            std::signal(SIGINT, SIG_IGN);
            const Outcome r = run({"read", "--once", "lo/1", "macStatus"}, raising);
            std::_Exit(r.status == 0 && r.out.starts_with("entry    macStatus\n") ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

// --save rewrites the dump, each line as it was but the changed word, and
// keeps its mode; without --save the file is left as it was.
TEST(PhyregDumpDevice, SaveRewritesTheFile) {
    char path[] = "/tmp/phyreg-save-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string dump = "# port 2\n\n2:21 0x0000\n0:1 0x796d # status\n0:22 2\n";
    ASSERT_EQ(write(fd, dump.data(), dump.size()), static_cast<ssize_t>(dump.size()));
    ASSERT_EQ(fchmod(fd, 0640), 0);
    close(fd);
    const std::string device = std::string("file:") + path;
    const Outcome memory = run({"write", device, "macSpecificControl2=0x84"});
    EXPECT_EQ(memory.status, 0) << memory.errors;
    std::stringstream unchanged;
    unchanged << std::ifstream(path).rdbuf();
    EXPECT_EQ(unchanged.str(), dump);

    const Outcome saved = run({"write", "--save", device, "macSpecificControl2=0x84"});
    EXPECT_EQ(saved.status, 0) << saved.errors;
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_EQ(text.str(), "# port 2\n\n2:21 0x0084\n0:1 0x796d # status\n0:22 2\n");
    struct stat status {};
    stat(path, &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // An mdio dump stays one, on its page, so that the same command reads it again.
    std::ofstream(path) << "0x0016: 0x0002\n0x0015: 0x0000\n";
    const std::vector<std::string> mdio{"--format", "mdio", "--page", "2", "write", "--save", device, "macSpecificControl2=0x84"};
    for (int time = 0; time < 2; ++time) {
        const Outcome again = run(mdio);
        EXPECT_EQ(again.status, 0) << again.errors;
    }
    std::stringstream mdioText;
    mdioText << std::ifstream(path).rdbuf();
    EXPECT_EQ(mdioText.str(), "0x0016: 0x0002\n0x0015: 0x0084\n");
    std::remove(path);
}

// A dump in a folder of its own, removed with all that is in it.
class DumpFile {
public:
    explicit DumpFile(const std::string& text) {
        char folder[] = "/tmp/phyreg-save-XXXXXX";
        folder_ = mkdtemp(folder);
        path = folder_ + "/port.dump";
        std::ofstream(path) << text;
    }
    DumpFile(const DumpFile&) = delete;
    DumpFile& operator=(const DumpFile&) = delete;
    ~DumpFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string text(const std::string& file = "") const {
        std::stringstream s;
        s << std::ifstream(file.empty() ? path : file).rdbuf();
        return s.str();
    }
    // The names in the folder.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(folder_)) found.push_back(e.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string device() const { return "file:" + path; }
    std::string path;

private:
    std::string folder_;
};

const std::string portDump = "# port 2\n0:22 2  # page\n2:21 0x0000\n";

// A file that cannot or must not be replaced is refused before anything
// is changed, and every byte of it stays as it was.
TEST(PhyregDumpDevice, SaveRefusedBeforeAnythingChanges) {
    {
        DumpFile dump(portDump);
        chmod(dump.path.c_str(), 0444);  // also for root, whom the mode does not stop
        const Outcome r = run({"write", "--save", dump.device(), "macSpecificControl2=0x84"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.errors, "phyreg: " + dump.path + ": the file is read-only; not saved\n");
        EXPECT_EQ(dump.text(), portDump);
    }
    {
        DumpFile dump(portDump);
        const std::string other = dump.path + ".link";
        ASSERT_EQ(link(dump.path.c_str(), other.c_str()), 0);
        const Outcome r = run({"write", "--save", dump.device(), "macSpecificControl2=0x84"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "phyreg: " + dump.path + ": the file has 2 hard links, which a save would part (it "
                            "writes a new file); not saved\n");
        EXPECT_EQ(dump.text(other), portDump);
    }
    const Outcome input = run({"write", "--save", "file:-", "macSpecificControl2=0x84"});
    EXPECT_EQ(input.status, 2);
    EXPECT_EQ(input.errors, "phyreg: --save writes back the file of a file:DUMP device\n");
}

// A file that another program changed or replaced between the read and the
// save is left as that program left it.
TEST(PhyregDumpDevice, SaveRefusedWhenTheFileChangedSinceItWasRead) {
    const struct {
        const char* what;
        std::function<void(const DumpFile&)> meanwhile;
    } cases[] = {
        {"replaced", [](const DumpFile& d) {
             std::ofstream(d.path + ".new") << "0:1 0x1\n";
             std::rename((d.path + ".new").c_str(), d.path.c_str());
         }},
        {"changed in place", [](const DumpFile& d) { std::ofstream(d.path, std::ios::app) << "0:1 0x1\n"; }},
        {"a symbolic link now", [](const DumpFile& d) {
             std::ofstream(d.path + ".other") << "0:1 0x1\n";
             std::rename(d.path.c_str(), (d.path + ".old").c_str());
             ASSERT_EQ(symlink((d.path + ".other").c_str(), d.path.c_str()), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DumpFile dump(portDump);
        beforeSave = [&] { c.meanwhile(dump); };
        const Outcome r = run({"write", "--save", dump.device(), "macSpecificControl2=0x84"});
        beforeSave = nullptr;
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.errors, "phyreg: " + dump.path + " changed since it was read; not saved\n");
        EXPECT_NE(dump.text().find("0:1 0x1\n"), std::string::npos) << dump.text();
        const std::vector<std::string> names = dump.names();
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n.find(".phyreg-") != std::string::npos; }),
                  0);
    }
}

// While the new content is written it has no name: a process killed then
// leaves nothing behind.  Once saved, the folder holds the file alone.
TEST(PhyregDumpDevice, SaveLeavesNoTemporaryFile) {
    DumpFile dump(portDump);
    SystemEnvironment system;
    const std::unique_ptr<UpdatedFile> file = system.update(dump.path);
    std::vector<std::string> whileWriting;
    file->save([&](const UpdatedFile::Put& put) {
        put("0:22 2\n");
        whileWriting = dump.names();
        put("2:19 0x0084\n");
    });
    EXPECT_EQ(whileWriting, (std::vector<std::string>{"port.dump"}));
    EXPECT_EQ(dump.names(), (std::vector<std::string>{"port.dump"}));
    EXPECT_EQ(dump.text(), "0:22 2\n2:19 0x0084\n");
    // A save that fails while writing leaves the file and nothing else.
    const std::unique_ptr<UpdatedFile> again = system.update(dump.path);
    EXPECT_THROW(again->save([](const UpdatedFile::Put& put) {
        put("0:22 2\n");
        throw Refused("the writer failed");
    }),
                 Refused);
    EXPECT_EQ(dump.names(), (std::vector<std::string>{"port.dump"}));
    EXPECT_EQ(dump.text(), "0:22 2\n2:19 0x0084\n");
}

// A save removes what saves of its file that were killed left beside it,
// regular files of its temporary names ("FILE.phyreg-" and twelve lowercase
// hex digits), and nothing else: no other file's, no name of another shape,
// no symbolic link, folder, FIFO, file of two links or of another owner.
TEST(PhyregDumpDevice, SaveRemovesWhatKilledSavesLeftAndNothingElse) {
    DumpFile dump(portDump);
    const std::string folder = dump.path.substr(0, dump.path.rfind('/') + 1);
    auto file = [](const std::string& p) { std::ofstream(p) << "0:22 2\n"; };
    for (const char* left : {"port.dump.phyreg-0123456789ab", "port.dump.phyreg-ffffffffffff"}) file(folder + left);
    file(folder + "target");
    file(folder + "linked");
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;  // false: not made here
    } kept[] = {
        {"other.dump.phyreg-0123456789ab", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-0123456789a", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-0123456789abc", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-0123456789AB", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-0123456789ag", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-aB3xYz", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg_0123456789ab", [&](const std::string& p) { return file(p), true; }},
        {"xport.dump.phyreg-0123456789ab", [&](const std::string& p) { return file(p), true; }},
        {"port.dump.phyreg-aaaaaaaaaaaa", [&](const std::string& p) { return symlink((folder + "target").c_str(), p.c_str()) == 0; }},
        {"port.dump.phyreg-bbbbbbbbbbbb", [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; }},
        {"port.dump.phyreg-cccccccccccc", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"port.dump.phyreg-dddddddddddd", [&](const std::string& p) { return link((folder + "linked").c_str(), p.c_str()) == 0; }},
        {"port.dump.phyreg-eeeeeeeeeeee", [&](const std::string& p) {
             // Another user's: only root can make one.
             return geteuid() == 0 && (file(p), chown(p.c_str(), 54321, 54321) == 0);
         }},
    };
    std::vector<std::string> expected{"linked", "port.dump", "target"};
    for (const auto& k : kept) {
        if (k.make(folder + k.name)) expected.push_back(k.name);
    }
    std::sort(expected.begin(), expected.end());
    const Outcome r = run({"write", "--save", dump.device(), "macSpecificControl2=0x84"});
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(dump.names(), expected);
    EXPECT_EQ(dump.text(folder + "target"), "0:22 2\n");
    EXPECT_EQ(dump.text(), "# port 2\n0:22 2  # page\n2:21 0x0084\n");
}

// --save looks at its file before it opens it: a FIFO that no one writes,
// a device, a socket or a folder is refused at once, and nothing waits.
// Without --save a dump is read from a FIFO as from any file.
TEST(PhyregDumpDevice, SaveRefusesWhatIsNotARegularFileAtOnce) {
    alarm(30);  // a wait in the FIFO ends the test, failed
    DumpFile dump(portDump);
    const std::string folder = dump.path.substr(0, dump.path.rfind('/') + 1);
    const std::string fifo = folder + "fifo", socketPath = folder + "socket", linked = folder + "link", sub = folder + "folder";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), linked.c_str()), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    for (const std::string& path : {fifo, linked, std::string("/dev/null"), socketPath, sub}) {
        SCOPED_TRACE(path);
        const Outcome r = run({"write", "--save", "file:" + path, "macSpecificControl2=0x84"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.errors, "phyreg: " + path + ": not a regular file; not saved\n");
    }
    close(listening);
    std::thread writer([&] { std::ofstream(fifo) << portDump; });
    const Outcome read = run({"write", "file:" + fifo, "macSpecificControl2=0x84"});
    writer.join();
    EXPECT_EQ(read.status, 0) << read.errors;
    alarm(0);
}

// From here on, openat() of this process finds no O_TMPFILE, as on a file
// system that has none: it fails with EOPNOTSUPP.  False where this cannot
// be arranged.
bool withoutUnnamedFiles() {
#if defined(__x86_64__)
#define PHYREG_TEST_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define PHYREG_TEST_ARCH AUDIT_ARCH_AARCH64
#endif
#ifdef PHYREG_TEST_ARCH
    constexpr unsigned tmpfile = O_TMPFILE & ~O_DIRECTORY;
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PHYREG_TEST_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags' low half
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, tmpfile),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, tmpfile, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
#else
    return false;
#endif
}

// Where the file system has no O_TMPFILE, the new content is written under
// a temporary name from the start (left, if the save is killed, for the
// next one to remove); otherwise a save is as anywhere else, and one that
// fails leaves nothing.  In a child, which has no O_TMPFILE.
TEST(PhyregDumpDevice, WithoutUnnamedFilesTheNewFileIsNamedFromTheStart) {
    DumpFile dump(portDump);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        if (!withoutUnnamedFiles()) _exit(3);
        std::string problems;
        auto expect = [&](bool holds, const std::string& what) {
            if (!holds) problems += what + "\n";
        };
        SystemEnvironment system;
        std::vector<std::string> whileWriting;
        system.update(dump.path)->save([&](const UpdatedFile::Put& put) {
            put("0:22 2\n");
            whileWriting = dump.names();
            put("2:19 0x0084\n");
        });
        const std::string digits = whileWriting.size() == 2 ? whileWriting[1].substr(std::min<std::size_t>(whileWriting[1].size(), 17)) : "";
        expect(whileWriting.size() == 2 && whileWriting[0] == "port.dump" && whileWriting[1].starts_with("port.dump.phyreg-") &&
                   digits.size() == 12 && digits.find_first_not_of("0123456789abcdef") == std::string::npos,
               "while writing: " + (whileWriting.empty() ? "" : whileWriting.back()));
        expect(dump.names() == std::vector<std::string>{"port.dump"}, "saved: more than the file");
        expect(dump.text() == "0:22 2\n2:19 0x0084\n", "saved: " + dump.text());
        try {
            system.update(dump.path)->save([](const UpdatedFile::Put& put) {
                put("0:22 2\n");
                throw Refused("the writer failed");
            });
            expect(false, "the failed writer not raised");
        } catch (const Refused&) {
        }
        expect(dump.names() == std::vector<std::string>{"port.dump"}, "failed: more than the file");
        expect(dump.text() == "0:22 2\n2:19 0x0084\n", "failed: " + dump.text());
        const bool sent = write(report[1], problems.data(), problems.size()) == static_cast<ssize_t>(problems.size());
        _exit(sent && problems.empty() ? 0 : 1);
    }
    close(report[1]);
    std::string problems;
    char buffer[512];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, static_cast<std::size_t>(n));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no seccomp filter to take O_TMPFILE away with";
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A sysfs tree of the test's own, read for its life (PHYREG_SYSFS): each
// interface's phydev a symbolic link to its PHY's MDIO device under
// bus/mdio_bus/devices, as the kernel links it.
class FakeSysfs {
public:
    // Each interface with the MDIO name of its PHY.
    using Links = std::vector<std::pair<std::string, std::string>>;
    explicit FakeSysfs(const Links& phys) {
        char folder[] = "/tmp/phyreg-sysfs-XXXXXX";
        root_ = mkdtemp(folder);
        for (const auto& [interface, phy] : phys) {
            std::filesystem::create_directories(root_ + "/class/net/" + interface);
            std::filesystem::create_directories(root_ + "/bus/mdio_bus/devices/" + phy);
            std::filesystem::create_symlink("../../../bus/mdio_bus/devices/" + phy, root_ + "/class/net/" + interface + "/phydev");
        }
        setenv("PHYREG_SYSFS", root_.c_str(), 1);
    }
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;
    ~FakeSysfs() {
        unsetenv("PHYREG_SYSFS");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

// BUS:ADDR is reached through the interface whose PHY is that device, else
// the first by name whose PHY is on that bus (a bus id may hold ':'); the
// requests name that interface and ADDR, and none asks for the driver's
// PHY.  Only lo is an interface here: another one chosen says so.
TEST(PhyregMdioName, ReachedThroughAnInterfaceOnItsBus) {
    const FakeSysfs sysfs({{"aaa0", "other-1:05"}, {"eth1", "fixed-0"}, {"lo", "stmmac-0:01"}, {"mmm0", "stmmac-0:07"},
                           {"zzz9", "mdio-mux:2:03"}});
    const struct {
        const char* device;
        Requests requests;
        std::string errors;
    } cases[] = {
        {"stmmac-0:01", {"SIOCGMIIREG lo id 0x0001 reg 0x0002", "SIOCGMIIREG lo id 0x0001 reg 0x0003"}, ""},
        {"stmmac-0:1f", {"SIOCGMIIREG lo id 0x001f reg 0x0002", "SIOCGMIIREG lo id 0x001f reg 0x0003"}, ""},
        {"stmmac-0:07", {}, "phyreg: mmm0: no such network interface\n"},  // its own PHY, though lo comes first
        {"other-1:05", {}, "phyreg: aaa0: no such network interface\n"},
        {"mdio-mux:2:03", {}, "phyreg: zzz9: no such network interface\n"},
        {"mdio-mux:03", {}, "phyreg: mdio-mux:03: no network interface reaches MDIO bus mdio-mux\n"},
        {"fixed-0:00", {}, "phyreg: fixed-0:00: no network interface reaches MDIO bus fixed-0\n"},
    };
    FakePhy page0;  // read as it stands, by a model without pages: registers 2 and 3 where they are
    page0.page = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const Outcome r = run({"--model", "ieee802.3", "id", c.device}, page0);
        EXPECT_EQ(r.requests, c.requests);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.status, c.errors.empty() ? 0 : 1);
    }
    // A snapshot names the interface found, and the address: lo/1 reads it again.
    FakePhy onPage0;
    onPage0.page = 0;
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    const Outcome snapshot = run({"--model", "ieee802.3", "snapshot", "stmmac-0:01"}, onPage0);
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(snapshot.out.substr(0, snapshot.out.find('\n')),
              "# phyreg snapshot of lo, PHY address 1, 1970-01-01T00:00:00Z, identifier 0x12345678");
}

// PHYs at addresses 1, 4 and 17 of a bus, all ones elsewhere.
FakePhy threePhys() {
    FakePhy bus;
    bus.page = 0;
    bus.onABus = true;
    bus.others = {{4, 0x01410dd1}, {17, 0x002b0980}};
    return bus;
}

// Registers 2 and 3 read at every address, with Clause 45 of devices 1, 3
// and 7, each request as it is asked for.
Requests scanRequests(bool cl45, unsigned registers = 2) {
    Requests requests;
    for (unsigned address = 0; address < 32; ++address) {
        for (const unsigned device : cl45 ? std::vector<unsigned>{1, 3, 7} : std::vector<unsigned>{0}) {
            for (unsigned reg = 2; reg < 2 + registers; ++reg) {
                requests.push_back("SIOCGMIIREG lo id " + hex(cl45 ? 0x8000 | address << 5 | device : address) + " reg " +
                                   hex(reg));
            }
        }
    }
    return requests;
}

// scan reads registers 2 and 3 at every address as they stand, and lists
// those that answer with the model that claims each and its MDIO name;
// the bus named by its interface or by an MDIO name on it.
TEST(PhyregScan, ThreePhysOnABus) {
    const FakeSysfs sysfs(FakeSysfs::Links{{"lo", "stmmac-0:01"}});
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("phyreg-scan-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "board.yaml") << "name: board\nidentifiers: [{value: 0x01410dd0, mask: 0xfffffff0}]\n";
    modelFolders = {folder.string()};
    const Outcome text = run({"scan", "lo"}, threePhys());
    const Outcome named = run({"scan", "stmmac-0:1f"}, threePhys());
    const Outcome json = run({"-j", "scan", "lo"}, threePhys());
    const Outcome traced = run({"--trace", "scan", "lo"}, threePhys());
    modelFolders.clear();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(text.status, 0) << text.errors;
    EXPECT_EQ(text.errors, "");
    EXPECT_EQ(text.requests, scanRequests(false));
    EXPECT_EQ(text.out, "address  identifier  oui       model number  revision  claimed by  mdio name\n"
                        "1        0x12345678  0x048d15  39            8         -           stmmac-0:01\n"
                        "4        0x01410dd1  0x005043  29            1         board       stmmac-0:04\n"
                        "17       0x002b0980  0x000ac2  24            0         -           stmmac-0:11\n");
    EXPECT_EQ(named.out, text.out);
    EXPECT_EQ(named.requests, text.requests);
    EXPECT_EQ(json.out, R"({"phys":[{"address":1,"identifier":305419896,"oui":298261,"model":39,"revision":8,)"
                        R"("claimedBy":null,"mdioName":"stmmac-0:01"},{"address":4,"identifier":21040593,"oui":20547,)"
                        R"("model":29,"revision":1,"claimedBy":{"model":"board","file":")" +
                            (folder / "board.yaml").string() +
                            R"("},"mdioName":"stmmac-0:04"},{"address":17,"identifier":2820480,"oui":2754,"model":24,)"
                            R"("revision":0,"claimedBy":null,"mdioName":"stmmac-0:11"}]})"
                            "\n");
    std::string trace;
    for (unsigned address = 0; address < 32; ++address) {
        const std::uint32_t identifier = address == 1 ? 0x12345678 : address == 4 ? 0x01410dd1 : address == 17 ? 0x002b0980 : 0xffffffff;
        trace += "phyreg: trace: read  phy " + std::to_string(address) + " reg 2: " + hex(identifier >> 16) + "\n" +
                 "phyreg: trace: read  phy " + std::to_string(address) + " reg 3: " + hex(identifier & 0xffff) + "\n";
    }
    EXPECT_EQ(traced.errors, trace);
}

// With --cl45, registers 2 and 3 of devices 1, 3 and 7 at each address, a
// row for each device that answers.
TEST(PhyregScan, Clause45Devices) {
    const FakeSysfs sysfs(FakeSysfs::Links{{"lo", "stmmac-0:01"}});
    FakePhy bus = threePhys();
    bus.others = {{4, 0x01410dd1}};
    bus.mmd = {{{1, 2}, 0x31c3}, {{1, 3}, 0x1c12}, {{3, 2}, 0x31c3}, {{3, 3}, 0x1c12}};  // device 7 reads 0
    const Outcome r = run({"--cl45", "scan", "lo"}, bus);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.requests, scanRequests(true));
    EXPECT_EQ(r.out, "address  device  identifier  oui       model number  revision  claimed by  mdio name\n"
                     "1        1       0x31c31c12  0x0c70c7  1             2         -           stmmac-0:01\n"
                     "1        3       0x31c31c12  0x0c70c7  1             2         -           stmmac-0:01\n"
                     "4        1       0x01410dd1  0x005043  29            1         -           stmmac-0:04\n"
                     "4        3       0x01410dd1  0x005043  29            1         -           stmmac-0:04\n"
                     "4        7       0x01410dd1  0x005043  29            1         -           stmmac-0:04\n");
}

// A read that fails is an address that does not answer, register 3 then
// unread; every read failing is said by the first failure, and none
// answering so; without sysfs's word on the bus no MDIO name is shown.
TEST(PhyregScan, AddressesThatDoNotAnswer) {
    FakePhy refusing = threePhys();
    refusing.absentFails = EIO;
    FakePhy failing = threePhys();
    failing.failWith = EIO;
    FakePhy none = threePhys();
    none.others.clear();
    none.words[{0, 2}] = 0;
    none.words[{0, 3}] = 0;
    Requests absent;
    for (unsigned address = 0; address < 32; ++address) {
        absent.push_back("SIOCGMIIREG lo id " + hex(address) + " reg 0x0002");
        if (address == 1 || address == 4 || address == 17) absent.push_back("SIOCGMIIREG lo id " + hex(address) + " reg 0x0003");
    }
    const struct {
        const char* what;
        FakePhy bus;
        Requests requests;
        std::string out, errors;
        int status;
    } cases[] = {
        {"a driver refusing absent addresses", refusing, absent,
         "address  identifier  oui       model number  revision  claimed by  mdio name\n"
         "1        0x12345678  0x048d15  39            8         -           -\n"
         "4        0x01410dd1  0x005043  29            1         -           -\n"
         "17       0x002b0980  0x000ac2  24            0         -           -\n",
         "", 0},
        {"every read failing", failing, scanRequests(false, 1), "",
         "phyreg: lo: SIOCGMIIREG of PHY 0 register 2: Input/output error\n", 1},
        {"all ones and all zeros", none, scanRequests(false), "", "phyreg: no PHY answers on the bus of lo\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = run({"scan", "lo"}, c.bus);
        EXPECT_EQ(r.requests, c.requests);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.errors, c.errors);
        EXPECT_EQ(r.status, c.status);
    }
}

}  // namespace
