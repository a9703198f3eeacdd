// SPDX-License-Identifier: MIT
// Page-safe access to a PHY's registers over the caller's own MDIO
// functions: the library makes no access of its own, it only decides which
// accesses to make, and in which order.
//
// A register on another page than the one selected is reached by reading
// the page register (HalConstants::pageOffset, 22, on every page), selecting
// the register's page, and making the access; restore() puts the page
// register back as it was found, and so does the end of the object (without
// a word on failure: call restore() to hear of one).  A failed access (an
// error result or an exception of the caller's function) stops nothing: the
// page register is still put back, and the first failure is what the call
// reports.  Several registers in one call are read a page at a time, the
// page selected now first, with one selection per page.
//
// What was found lasts until restore() is tried: then it is forgotten, and
// the next access reads the page register (and register 13) afresh, so
// that each session on the PHY puts back what another user (its driver)
// left there since, not what the first session found.
//
// The page register itself is on every page: it is read and written as it
// stands, except that, once an access here has selected another page, a
// read of it gives the page it was found on, which it is to be put back to.
// A page written there by the caller stays selected (the cure for a PHY left
// on another page).
//
// A PHY without pages (unpaged()) has no page register: every access is
// made as it stands, touching no register but the one named (and 13 and
// 14 for an MMD's register), and a place on a page other than 0 is refused.
//
// In Clause 45 form (clause45()), every place is reached at its flat
// address, toCl45(): device 3, register 0x8000 + 32 * page + offset, and no
// page is selected.
//
// A register of a Clause 45 device (an MMD) is reached directly in Clause 45
// form, and in Clause 22 form through registers 13 and 14 of page 0 (IEEE
// 802.3 22.2.4.3.11 and .12): register 13 read as found, then the device in
// address function into 13, the register into 14 (the device's latched
// address), the device with the function "data, no post-increment" into 13,
// and the data in 14.  What 13 and each device's latched address hold is
// followed from the accesses made (unknown after a failed one), and a step
// that finds them already so is left out: a read, a write and a read-back
// of one register are one setup and three accesses of 14.  An access to
// the device that register 13 named when found first reads that device's
// address, without moving it: 14 as it stands when 13 was found in address
// function, else after 13 is set to the device in address function (never
// a data read, which a post-increment function would move on).
// restoreMmdAddress() puts that address back (13 = the device in address
// function, 14 = the address), restoreMmdControl() register 13 (the word
// found), restorePage() the page register: restore() does the three in
// that order, each tried also when one before failed, and leaves out what
// is already as found.
//     PageSafeAccess phy([&](unsigned reg) { return mdio_read(bus, phyAddress, reg); },
//                        [&](unsigned reg, U16 word) { return mdio_write(bus, phyAddress, reg, word); });
//     MacStatus status(phy.read(Clause22Address(2, 19)).value());
//     phy.restore().value();
//
// Not for use by several threads at once.
#pragma once

#include <ZovIvidov/Clause22Address.h>
#include <ZovIvidov/Export.h>
#include <ZovIvidov/HalConstants.h>

#include <Qim/Exception.h>
#include <Qim/Types.h>

#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace ZovIvidov {

// An error result of the caller's function, raised by AccessResult::value().
class ZOV_API AccessError : public ::Qim::Exception {
public:
    // "the PHY access failed with error -5"
    explicit AccessError(int error);
    ~AccessError() override;
    int error() const noexcept { return error_; }

private:
    int error_;
};

// How one access ended: the word read (or written), or why it failed.
class ZOV_API AccessResult {
public:
    static AccessResult done(::Qim::U16 word) noexcept;
    // The caller's error result, a negative number.
    static AccessResult failed(int error) noexcept;
    // The exception the caller's function raised.
    static AccessResult failed(std::exception_ptr exception) noexcept;

    bool ok() const noexcept { return error_ == 0 && !exception_; }
    explicit operator bool() const noexcept { return ok(); }
    // The word; 0 for a failed access.
    ::Qim::U16 word() const noexcept { return word_; }
    // The caller's error result; 0 when there was none.
    int error() const noexcept { return error_; }
    // What the caller's function raised; null when it raised nothing.
    const std::exception_ptr& exception() const noexcept { return exception_; }
    // The word, or the failure raised: the caller's exception again, or
    // AccessError for an error result.
    ::Qim::U16 value() const;

private:
    ::Qim::U16 word_ = 0;
    int error_ = 0;
    std::exception_ptr exception_;
};

class ZOV_API PageSafeAccess {
public:
    // The caller's Clause 22 access to one PHY: a register 0-31 read (the
    // word 0-0xffff, or a negative error) and written (0, or a negative
    // error).  Either may raise instead.
    using Read = std::function<int(unsigned reg)>;
    using Write = std::function<int(unsigned reg, ::Qim::U16 word)>;
    // The same in Clause 45: a device's register.
    using ReadCl45 = std::function<int(unsigned device, unsigned reg)>;
    using WriteCl45 = std::function<int(unsigned device, unsigned reg, ::Qim::U16 word)>;

    PageSafeAccess(Read read, Write write, const HalConstants& hal = HalConstants());
    static PageSafeAccess clause45(ReadCl45 read, WriteCl45 write);
    // A PHY without pages, over the caller's Clause 22 access.
    static PageSafeAccess unpaged(Read read, Write write);

    PageSafeAccess(PageSafeAccess&&) noexcept;
    PageSafeAccess& operator=(PageSafeAccess&&) = delete;
    PageSafeAccess(const PageSafeAccess&) = delete;
    PageSafeAccess& operator=(const PageSafeAccess&) = delete;
    // Puts the page register back if no restore() was tried since the last
    // access, failures unheard.
    ~PageSafeAccess();

    AccessResult read(const Clause22Address& where);
    AccessResult write(const Clause22Address& where, ::Qim::U16 word);
    // The words at `places`, in their order, read a page at a time.
    std::vector<AccessResult> read(std::span<const Clause22Address> places);
    // A Clause 45 device's register: device 0-31, register 0-0xffff.
    AccessResult readMmd(unsigned device, ::Qim::U16 reg);
    AccessResult writeMmd(unsigned device, ::Qim::U16 reg, ::Qim::U16 word);
    // Puts the address latched for the device register 13 named, register
    // 13 (after an MMD access over Clause 22) and the page register back as
    // they were found, if an access changed them, then forgets what was
    // found: the first failure, or done.  Each is also put back alone, in
    // that order, for a caller that tells the failures apart.
    AccessResult restore();
    AccessResult restoreMmdAddress();
    AccessResult restoreMmdControl();
    AccessResult restorePage();

    bool isClause45() const noexcept { return clause45_; }
    // False for unpaged() and clause45(): no page is ever selected.
    bool isPaged() const noexcept { return paged_; }
    // The page register's offset, HalConstants::pageOffset.
    unsigned pageOffset() const noexcept { return pageOffset_; }
    bool isPageRegister(const Clause22Address& where) const noexcept;
    // The page register as it was found, and the page selected now; none
    // before the page register was read, once restorePage() was tried (or
    // while a selection is unknown).
    std::optional<::Qim::U16> pageFound() const noexcept { return found_; }
    std::optional<::Qim::U16> pageSelected() const noexcept { return selected_; }
    // Register 13 as it was found, once an MMD access over Clause 22 read it
    // (until restoreMmdControl() was tried); and the address latched then
    // for the device it names, once an access to that device read it.
    std::optional<::Qim::U16> mmdControlFound() const noexcept { return controlFound_; }
    std::optional<::Qim::U16> mmdAddressFound() const noexcept;

private:
    PageSafeAccess(ReadCl45 read, WriteCl45 write);

    AccessResult busRead(unsigned reg);
    AccessResult busWrite(unsigned reg, ::Qim::U16 word);
    AccessResult cl45Read(const Clause22Address& where);
    AccessResult cl45Write(const Clause22Address& where, ::Qim::U16 word);
    // The page selected now, read from the page register the first time.
    AccessResult page();
    AccessResult select(const Clause22Address& where);
    // Registers 13 and 14 set up for the data of `reg` of `device`.
    AccessResult mmdSelect(unsigned device, ::Qim::U16 reg);
    // Register 13 set to `word`, unless it is known to hold it.
    AccessResult setControl(::Qim::U16 word);

    Read read_;  // with what is known of registers 13 and 14 beside it
    Write write_;
    ReadCl45 read45_;
    WriteCl45 write45_;
    bool clause45_ = false;
    bool paged_ = true;
    unsigned pageOffset_ = 22;
    std::optional<::Qim::U16> found_, selected_;
    std::optional<::Qim::U16> controlFound_;  // register 13 as found, once an MMD access read it
    bool controlChanged_ = false;  // 13 or 14 written since restoreMmdControl()
    bool restoreTried_ = true;  // no access since the last restore()
};

}  // namespace ZovIvidov
