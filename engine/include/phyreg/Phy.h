// SPDX-License-Identifier: MIT
// A device's PHY, reached page-safe by the library's PageSafeAccess
// (ZovIvidov/PageSafeAccess.h) over the device's bus, which decides the
// accesses, paged by the PHY's model (Model.h): on Clause 22 a register of
// a paged model on another page than the one selected is reached by
// reading the page register, selecting the page, making the access and
// putting the page register back as it was found, also when the access
// fails; accesses to one page select it once.  Each session (onPhy) reads
// the page register afresh.  The page register itself is on every page: it
// is read and written as it stands, and a page written there stays
// selected.  A Clause 45 register over Clause 22 goes through registers 13
// and 14 of page 0, and the session puts back register 13 and the address
// latched for the device it named as it found them.  With Clause 45 every
// register is reached at the flat address its place converts to (toCl45),
// and no page is selected.  A model without pages touches no register but
// the one named (and registers 13 and 14 for a Clause 45 register over
// Clause 22).
//
// Reads give records (Record.h), a write its words, records and warnings;
// every access can be traced as it is made, and what an access did besides
// is a warning handed to a sink (Warn).
#pragma once

#include <phyreg/Assign.h>
#include <phyreg/Bus.h>
#include <phyreg/Device.h>
#include <phyreg/Error.h>
#include <phyreg/Export.h>
#include <phyreg/Model.h>
#include <phyreg/Record.h>
#include <phyreg/Target.h>

#include <ZovIvidov/PageSafeAccess.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace phyreg {

// One bus access as it was made.
struct BusAccess {
    bool write;
    unsigned phy;
    Register reg;
    std::uint16_t word;  // read, or written
    bool failed;
};
using Trace = std::function<void(const BusAccess&)>;
// A warning of an access made: what it did besides ("register 13 is 0x8007,
// data with post-increment: this read of 0:14 moved device 7's address on
// by one").
using Warn = std::function<void(const std::string&)>;

class PHYREG_API Phy {
public:
    Phy(Device& device, const Model& model, bool cl45, Trace trace = {});
    // With the warnings of its accesses handed to `warn`.
    Phy(Device& device, const Model& model, bool cl45, Trace trace, Warn warn);
    Phy(const Phy&) = delete;
    Phy& operator=(const Phy&) = delete;

    // The word at a place (a Clause 45 device's register directly with
    // Clause 45, or through registers 13 and 14); the failure raised.  0:14
    // without Clause 45 is read (and written) as it stands, register 13 read
    // first: a warning when a post-increment function there moved the
    // address on.
    std::uint16_t readWord(const Place& place);
    // The words at `places`, in their order: the Clause 22 ones a page at a
    // time, the page selected now first, then the Clause 45 ones; each
    // failure its own.
    std::vector<ZovIvidov::AccessResult> readWords(const std::vector<Place>& places);
    void writeWord(const Place& place, std::uint16_t word);
    // Put the address latched for the device register 13 named, register 13
    // and the page register back as they were found, if they were changed,
    // in that order: the failure, or done.  Each forgets what it put back:
    // the next access finds it afresh.
    ZovIvidov::AccessResult restoreMmdAddress() { return access_.restoreMmdAddress(); }
    ZovIvidov::AccessResult restoreMmdControl() { return access_.restoreMmdControl(); }
    ZovIvidov::AccessResult restorePage() { return access_.restorePage(); }
    // The page register as found; none before it was read.
    std::optional<std::uint16_t> found() const noexcept { return access_.pageFound(); }
    // Register 13 as found; none before an MMD access over Clause 22 read
    // it.  The address latched then for the device it names; none before an
    // access to that device read it.
    std::optional<std::uint16_t> mmdControlFound() const noexcept { return access_.mmdControlFound(); }
    std::optional<std::uint16_t> mmdAddressFound() const noexcept { return access_.mmdAddressFound(); }
    const Device& device() const noexcept { return device_; }
    const Model& model() const noexcept { return model_; }
    // Whether registers are reached with Clause 45 frames.
    bool clause45() const noexcept { return cl45_; }
    // A register read with the bus as it stands, no page selected and no
    // register 13 or 14 touched (a Clause 22 register with Clause 22
    // frames also with Clause 45); the failure raised.
    std::uint16_t readAsItStands(const Register& reg);

private:
    void checkReachable(const Place& place) const;
    int busRead(const Register& reg);
    int busWrite(const Register& reg, std::uint16_t word);
    ZovIvidov::PageSafeAccess accessOver(bool cl45);

    Device& device_;
    const Model& model_;
    bool cl45_;
    Trace trace_;
    ZovIvidov::PageSafeAccess access_;
};

// The message of a failed access: what the bus raised, or the error result.
PHYREG_API std::string failureOf(const ZovIvidov::AccessResult& result);

// Runs `body` on the PHY as one session, then puts the address latched for
// the device register 13 named, register 13 and the page register back as
// the session found them, also when `body` raised (raising it again after):
// the next session finds them afresh, as another user (the driver) may
// have left them since.  A failure to put one back is handed to
// `notPutBack` first ("device 7's address was not put back to 0x0010:
// ...", "register 13 was not put back to 0x0000: ...", "the page register
// was not put back to 0x0006: ..."), and the result is false.  SIGINT, SIGTERM, SIGHUP and SIGPIPE are
// held on the calling thread from the start to the end, so that none can
// end the process with a page selected: they are acted on once the
// registers are back (see HeldSignals).
PHYREG_API bool onPhy(Phy& phy, const std::function<void()>& body,
                      const std::function<void(const std::string&)>& notPutBack);

// The registers a read of the whole map reads, in the model's order: its
// Clause 22 registers but those it reads only when named (readWhole), none
// of a model without pages with Clause 45 (they have no Clause 45
// address); and with Clause 45 its Clause 45 registers of the devices the
// PHY has in its package, as devices in package 1 and 2 (x.5 and x.6) of
// the first of the model's devices that answers say.  Without Clause 45
// none: reached through registers 13 and 14 they are read when named.
// Reads nothing but those devices in package, directly.
PHYREG_API std::vector<Target> wholeMap(Phy& phy);
// The devices in package, a bit a device (devices in package 2 above 1):
// those of the first of `devices` whose registers 5 and 6 answer with
// Clause 45 (not both all ones nor both zero); none when none does.
PHYREG_API std::optional<std::uint32_t> devicesInPackage(Phy& phy, const std::vector<unsigned>& devices);

// A PHY's package as Clause 45 gives it: the devices in package (a bit a
// device; bit 0 says the Clause 22 registers are there too), and the
// identifier of each present device, its registers 2 and 3, or why it
// could not be read.
struct PackageDevice {
    unsigned device;
    std::optional<Identity> identity;
    std::string error;
};
struct Package {
    std::uint32_t present;
    std::vector<PackageDevice> devices;  // 1 to 31, those present
};
// Read with Clause 45 (devicesInPackage of devices 1, 3, 4 and 7); none
// without, or when no device answers.
PHYREG_API std::optional<Package> readPackage(Phy& phy);

// The records of `targets`, read page-safe (without putting the page back:
// see onPhy) and decoded by the PHY's model; one that could not be read has
// its error.
PHYREG_API std::vector<Record> readRecords(Phy& phy, const std::vector<Target>& targets);

// Whether a record holds a latched field at its latched value (an LL field
// 0, an LH field 1: ZovIvidov::holdsLatched).
PHYREG_API bool holdsLatched(const Record& record);
// Each of `records` (read from `targets`) that holds a latched field read
// a second time, as an engineer reads a status twice: its second reading
// where the word differs, none for every other (a dump's words never
// change: none is read again).  In the caller's session (see onPhy).
PHYREG_API std::vector<std::optional<Record>> readLatchedAgain(Phy& phy, const std::vector<Target>& targets,
                                                                const std::vector<Record>& records);

// A change of one register: a whole word, or assignments to its fields.
struct WriteRequest {
    Target target;
    std::optional<std::uint32_t> word;  // a whole word
    std::vector<Assignment> writes;     // or these, in order
    bool dryRun = false;                // read, and compute the word, but write nothing
};

// A field written that reads back differently, or bits no field names, or
// the word of a register without a type.
struct WriteWarning {
    const Field* field;                   // null: `bits` unnamed, or the whole word of no type
    std::string written, readBack;        // texts of the field's values; hexadecimal words otherwise
    std::uint32_t bits;                   // the unnamed bits that differ; 0 for a field or no type
};

struct WriteResult {
    Target target;
    bool whole, dryRun;
    std::uint16_t old, written, readBack;  // readBack is `written` for a dry run
    std::uint32_t bits;                    // the bits the request wrote
    Record before, after, back;            // the three words decoded
    std::vector<std::size_t> shown;        // fields that changed or read back differently
    std::vector<WriteWarning> warnings;
};

// The name a register is known by in messages: its name, or its place.
PHYREG_API std::string labelOf(const Target& target);

// Refuses, before any bus is touched, what a request can never do: a word
// wider than a register, fields of a register without a type, a field that
// software cannot write (RO, LH, LL, RC: "CopperStatus linkStatusLl is
// read-only (LL): nothing written"), a whole word to a register whose every
// field is one ("CopperStatus is read-only (RO, LH, LL): nothing written"),
// an assignment the type refuses.
PHYREG_API void checkWrite(const WriteRequest& request);
// A write that stopped: an access failed, or a signal held (HeldSignals)
// came, before the word went out ("nothing written") or after it, before
// it was read back ("copperControl 0x1340 written").  what() says both:
// the cause, then what reached the PHY.
class PHYREG_API WriteStopped : public Refused {
public:
    WriteStopped(const Target& target, std::optional<std::uint16_t> written, std::string cause);
    ~WriteStopped() override;
    const Target& target() const noexcept { return target_; }
    // The word that reached the PHY; none when nothing was written.
    const std::optional<std::uint16_t>& written() const noexcept { return written_; }
    const std::string& cause() const noexcept { return cause_; }
    // "copperControl 0x1340 written", or "nothing written".
    std::string reached() const;

private:
    Target target_;
    std::optional<std::uint16_t> written_;
    std::string cause_;
};

// Reads the register, computes the word to write (the assignments in order
// on the word read), writes it and reads it back (page-safe: see onPhy),
// then says what changed and what reads back differently.  A field it did
// not write, and bits the PHY changes by itself (LH, LL, RC, SC), are no
// warning; nor are the read-only fields a whole word changes, which
// readOnlyChanged names.  A failed access, or a signal held while the
// body runs (see onPhy), stops it: WriteStopped, saying whether the word
// reached the PHY; a signal is looked for before the word goes out and
// before the read-back.
PHYREG_API WriteResult writeRegister(Phy& phy, const WriteRequest& request);
// The read-only fields (RO, LH, LL, RC) whose bits a whole word written
// differs from the word read in: the PHY keeps its own there.
PHYREG_API std::vector<const Field*> readOnlyChanged(const WriteResult& result);

// The time a snapshot is dated, ISO 8601 in UTC: now, or
// SOURCE_DATE_EPOCH when it is set.
PHYREG_API std::string snapshotDate();
// Registers 2 and 3, read page-safe (see onPhy); with Clause 45, Clause
// 22's registers 2 and 3 as they stand where the PHY answers there (an
// identifier neither all ones nor all zeros), else device 1's.  None, with
// `error` saying why, when either cannot be read (a dump without them).
PHYREG_API std::optional<Identity> readIdentity(Phy& phy, std::string* error = nullptr);
// The identifier that chooses a PHY's model: registers 2 and 3 read as they
// stand, touching no other register, as the kernel's PHY layer reads them
// (with `cl45`, device 1's where Clause 22's do not answer), each access
// traced; for a dump, its 0:2 and 0:3 lines (1.2 and 1.3 so), reading
// nothing.  None when either cannot be read.
PHYREG_API std::optional<Identity> probeIdentity(Device& device, bool cl45, const Trace& trace = {});
// Refused, "no PHY answers at eth0 address 5 (identifier 0xffffffff)",
// for an identity no PHY answers with (Identity::answers): what decodes a
// whole map or names the PHY refuses it before decoding anything.
PHYREG_API void checkAnswers(const Device& device, const Identity& identity);
// The identity a dump holds, in its 0:2 and 0:3 lines; none without them.
PHYREG_API std::optional<Identity> identityOf(const LoadedDump& dump);
PHYREG_API std::optional<Identity> identityOf(const std::map<Place, LoadedDump::Word>& words);

// A snapshot as a dump of the native format: a comment naming the device,
// the PHY address, the date and the identifier when there is one, the
// identifier's registers, then a line a record read (its register named by
// `model`) and a comment for each that could not be.
PHYREG_API std::string snapshotText(const Device& device, std::string_view date,
                                    const std::optional<Identity>& identity, const std::vector<Record>& records,
                                    const Model& model);

}  // namespace phyreg
