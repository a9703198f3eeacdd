// SPDX-License-Identifier: MIT
#include <ZovIvidov/Address.h>
#include <ZovIvidov/PageSafeAccess.h>

#include <Qim/String8.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace ZovIvidov {

// The code is kept in error_ as well as in the text, so a handler can tell failures apart without
// parsing the message.
AccessError::AccessError(int error)
    : ::Qim::Exception(::Qim::format("the PHY access failed with error %d", error)), error_(error) {}
AccessError::~AccessError() = default;

// Only word_ is set here; value() finds neither an exception nor an error code and returns the
// word.
AccessResult AccessResult::done(::Qim::U16 word) noexcept {
    AccessResult r;
    r.word_ = word;
    return r;
}

AccessResult AccessResult::failed(int error) noexcept {
    AccessResult r;
    r.error_ = error;
    return r;
}

// The exception is stored and not thrown, so a failure can be copied into several results and
// raised when value() is called.
AccessResult AccessResult::failed(std::exception_ptr exception) noexcept {
    AccessResult r;
    r.exception_ = std::move(exception);
    return r;
}

::Qim::U16 AccessResult::value() const {
    // A stored exception goes first and is raised with its own type; a plain error code becomes an
    // AccessError. The word is returned only when neither is present.
    if (exception_) std::rethrow_exception(exception_);
    if (error_ != 0) throw AccessError(error_);
    return word_;
}

namespace {

// The caller's read: a word, or a negative error; a number above 0xffff is
// no register's word.
AccessResult readResult(int got) {
    // For example, -5 becomes a failure with error -5, 0xffff is a word, and 0x10000 is refused,
    // since the cast below would cut it to 0.
    if (got < 0) return AccessResult::failed(got);
    if (got > 0xffff) {
        return AccessResult::failed(std::make_exception_ptr(::Qim::RangeException(
            ::Qim::format("the PHY read gave 0x%x, which is wider than a 16-bit register", static_cast<unsigned>(got)))));
    }
    return AccessResult::done(static_cast<::Qim::U16>(got));
}

AccessResult writeResult(int got, ::Qim::U16 word) {
    // Any number that is not negative counts as success, and the result then carries the word
    // written, not the number returned.
    return got < 0 ? AccessResult::failed(got) : AccessResult::done(word);
}

// Runs one of the caller's functions and turns whatever it throws into a failed result, so its
// exceptions travel the same way as its error codes. The bus and clause 45 helpers wrap their
// calls in it.
template <class F>
AccessResult guarded(F access) {
    try {
        return access();
    } catch (...) {
        return AccessResult::failed(std::current_exception());
    }
}

// Registers 13 and 14 of page 0: MMD access control and address/data.
// Register 13 holds a function in bits 15:14 and a device in bits 4:0.
constexpr unsigned mmdControl = 13, mmdData = 14;
constexpr unsigned addressFunction = 0, dataNoIncrement = 1, dataIncrement = 2, dataIncrementOnWrite = 3;

constexpr ::Qim::U16 controlWord(unsigned function, unsigned device) {
    return static_cast<::Qim::U16>(function << 14 | device);
}

// What registers 13 and 14 hold now, as far as the accesses made say: the
// word in 13 and each device's latched address, each known from an access
// that succeeded and unknown after one that failed; and the address that
// the device register 13 named when it was found had then, once an access
// to that device needed it.
struct Window {
    std::optional<::Qim::U16> control;
    std::array<std::optional<::Qim::U16>, 32> address;
    std::optional<::Qim::U16> addressFound;

    // An access of register 13 or 14 (ours or the caller's), as the PHY
    // takes it.
    void saw(unsigned reg, bool write, ::Qim::U16 word, bool ok) {
        if (reg == mmdControl) {
            if (ok) control = word;
            else if (write) control.reset();
            return;
        }
        if (!control) {  // any device's address, in any function
            address.fill(std::nullopt);
            return;
        }
        std::optional<::Qim::U16>& latched = address[*control & 0x1fu];
        const unsigned function = *control >> 14;
        if (function == addressFunction) {
            if (ok) latched = word;
            else if (write) latched.reset();
        } else if (function == dataIncrement || (function == dataIncrementOnWrite && write)) {
            latched = ok && latched ? std::optional(static_cast<::Qim::U16>(*latched + 1)) : std::nullopt;
        }
    }
};

// The caller's read with the window beside it.  The object's layout is
// part of the library's interface (docs/abi.md), so what it knows of
// registers 13 and 14 lives in a member it has.
struct ReadBesideWindow {
    PageSafeAccess::Read read;
    Window window;
    int operator()(unsigned reg) const { return read(reg); }
};

Window& windowOf(PageSafeAccess::Read& read) { return read.target<ReadBesideWindow>()->window; }
const Window& windowOf(const PageSafeAccess::Read& read) { return read.target<ReadBesideWindow>()->window; }

}  // namespace

PageSafeAccess::PageSafeAccess(Read read, Write write, const HalConstants& hal)
    : read_(ReadBesideWindow{std::move(read), {}}), write_(std::move(write)), pageOffset_(hal.pageOffset()) {}

PageSafeAccess::PageSafeAccess(ReadCl45 read, WriteCl45 write)
    : read_(ReadBesideWindow{{}, {}}), read45_(std::move(read)), write45_(std::move(write)), clause45_(true),
      paged_(false) {}

PageSafeAccess PageSafeAccess::clause45(ReadCl45 read, WriteCl45 write) {
    return PageSafeAccess(std::move(read), std::move(write));
}

PageSafeAccess PageSafeAccess::unpaged(Read read, Write write) {
    PageSafeAccess access(std::move(read), std::move(write));
    access.paged_ = false;
    return access;
}

PageSafeAccess::PageSafeAccess(PageSafeAccess&& other) noexcept
    : read_(std::move(other.read_)), write_(std::move(other.write_)), read45_(std::move(other.read45_)),
      write45_(std::move(other.write45_)), clause45_(other.clause45_), paged_(other.paged_),
      pageOffset_(other.pageOffset_),
      found_(other.found_), selected_(other.selected_), controlFound_(other.controlFound_),
      controlChanged_(other.controlChanged_), restoreTried_(other.restoreTried_) {
    other.restoreTried_ = true;  // nothing left to put back there
}

PageSafeAccess::~PageSafeAccess() {
    // Set once restorePage() has had its turn, or when this object was moved from; a second
    // attempt on the bus is then left out.
    if (restoreTried_) return;
    try {
        restore();
    } catch (...) {  // std::function's own failures; the caller's are results
    }
}

bool PageSafeAccess::isPageRegister(const Clause22Address& where) const noexcept {
    return paged_ && where.offset() == pageOffset_;
}

// Every access of registers 13 and 14 of page 0 is followed in the window.
AccessResult PageSafeAccess::busRead(unsigned reg) {
    restoreTried_ = false;
    AccessResult r = guarded([&] { return readResult(read_(reg)); });
    if ((reg == mmdControl || reg == mmdData) && (!paged_ || selected_ == 0)) {
        windowOf(read_).saw(reg, false, r.word(), r.ok());
    }
    return r;
}

AccessResult PageSafeAccess::busWrite(unsigned reg, ::Qim::U16 word) {
    restoreTried_ = false;
    AccessResult r = guarded([&] { return writeResult(write_(reg, word), word); });
    if ((reg == mmdControl || reg == mmdData) && (!paged_ || selected_ == 0)) {
        controlChanged_ = true;
        windowOf(read_).saw(reg, true, word, r.ok());
    }
    return r;
}

AccessResult PageSafeAccess::cl45Read(const Clause22Address& where) {
    // The paged address is flattened to a device and a register number, so no page is selected and
    // no page state changes.
    const Address flat(where.toCl45());
    return guarded([&] { return readResult(read45_(flat.devAddr().value(), flat.address())); });
}

AccessResult PageSafeAccess::cl45Write(const Clause22Address& where, ::Qim::U16 word) {
    const Address flat(where.toCl45());
    return guarded([&] { return writeResult(write45_(flat.devAddr().value(), flat.address(), word), word); });
}

AccessResult PageSafeAccess::page() {
    // The page register is read only while the selected page is unknown; after that the remembered
    // value answers.
    if (selected_) return AccessResult::done(*selected_);
    AccessResult r = busRead(pageOffset_);
    if (!r) return r;
    selected_ = r.word();
    // The first page seen is the one to put back later. When the page is read again after a failed
    // write, found_ keeps its earlier value.
    if (!found_) found_ = selected_;
    return r;
}

namespace {

AccessResult noSuchPage(const Clause22Address& where) {
    return AccessResult::failed(std::make_exception_ptr(::Qim::RangeException(
        ::Qim::format("a PHY without pages has no page %u", static_cast<unsigned>(where.page())))));
}

}  // namespace

AccessResult PageSafeAccess::select(const Clause22Address& where) {
    if (!clause45_ && !paged_) return where.page() == 0 ? AccessResult::done(0) : noSuchPage(where);
    if (clause45_ || isPageRegister(where)) return AccessResult::done(0);
    AccessResult now = page();
    if (!now || now.word() == where.page()) return now;
    selected_.reset();  // unknown until the write is done
    AccessResult r = busWrite(pageOffset_, where.page());
    if (r) selected_ = where.page();
    return r;
}

// Selects the page if needed and reads the register. For the page register it hides this class's
// own page changes: if page 2 was found and page 3 selected here, the read gives 2 without using
// the bus.
AccessResult PageSafeAccess::read(const Clause22Address& where) {
    if (clause45_) return cl45Read(where);
    // The page register once a page was selected here holds that page: the
    // page selected before, which is still to be put back, is what it says.
    if (isPageRegister(where) && found_ && selected_ && *selected_ != *found_) return AccessResult::done(*found_);
    if (AccessResult s = select(where); !s) return s;
    AccessResult r = busRead(where.offset());
    if (r && isPageRegister(where)) {
        // The page as it stands, also after a page written by hand; one
        // selected here is still to be put back.
        if (!found_ || selected_ == found_) found_ = r.word();
        selected_ = r.word();
    }
    return r;
}

AccessResult PageSafeAccess::write(const Clause22Address& where, ::Qim::U16 word) {
    if (clause45_) return cl45Write(where, word);
    if (AccessResult s = select(where); !s) return s;
    // Forgotten before the write, as a failed write leaves it open which page the register holds.
    if (isPageRegister(where)) selected_.reset();
    AccessResult r = busWrite(where.offset(), word);
    // A page selected by hand stays selected.
    if (r && isPageRegister(where)) found_ = selected_ = word;
    return r;
}

std::vector<AccessResult> PageSafeAccess::read(std::span<const Clause22Address> places) {
    // Each page's turn: the page selected now first, the others as they come.
    std::vector<unsigned> pages;
    AccessResult unknownPage = AccessResult::done(0);  // a failure to read the page register
    if (paged_ && !places.empty()) {
        unknownPage = page();
        if (unknownPage) pages.push_back(unknownPage.word());
    }
    auto paged = [&](const Clause22Address& p) { return paged_ && !isPageRegister(p); };
    for (const Clause22Address& p : places) {
        if (paged(p) && std::find(pages.begin(), pages.end(), p.page()) == pages.end()) pages.push_back(p.page());
    }
    auto turn = [&](const Clause22Address& p) {
        if (!paged(p)) return std::size_t{0};
        return static_cast<std::size_t>(std::find(pages.begin(), pages.end(), p.page()) - pages.begin());
    };
    std::vector<std::size_t> order(places.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // In the order given within a turn.  (A stable sort would do the same,
    // with a buffer from the nothrow operator new: two more symbols bound at
    // every load of the library, for this one function.)
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::size_t ta = turn(places[a]), tb = turn(places[b]);
        return ta != tb ? ta < tb : a < b;
    });
    // A page that cannot be selected fails each of its registers with the
    // same failure, tried once.
    std::vector<AccessResult> results(places.size());
    std::optional<std::size_t> failedTurn;
    AccessResult failure;
    for (const std::size_t i : order) {
        const Clause22Address& p = places[i];
        if (paged(p)) {
            if (!unknownPage) {
                results[i] = unknownPage;
                continue;
            }
            if (failedTurn == turn(p)) {
                results[i] = failure;
                continue;
            }
            if (AccessResult s = select(p); !s) {
                failedTurn = turn(p);
                results[i] = failure = s;
                continue;
            }
        }
        results[i] = read(p);
    }
    return results;
}

namespace {

AccessResult refusedMmd(unsigned device) {
    return AccessResult::failed(std::make_exception_ptr(
        ::Qim::RangeException(::Qim::format("MMD device %u is out of range (0 to 31)", device))));
}

}  // namespace

AccessResult PageSafeAccess::setControl(::Qim::U16 word) {
    if (windowOf(read_).control == word) return AccessResult::done(word);
    return busWrite(mmdControl, word);
}

AccessResult PageSafeAccess::mmdSelect(unsigned device, ::Qim::U16 reg) {
    if (AccessResult s = select(Clause22Address(0, mmdControl)); !s) return s;
    Window& window = windowOf(read_);
    if (!controlFound_) {
        if (!window.control) {
            if (AccessResult r = busRead(mmdControl); !r) return r;
        }
        controlFound_ = window.control;
    }
    // The address of the device register 13 named, read before this access
    // changes it: register 14 as it stands in address function, never a
    // data read that could move it.
    if (device == (*controlFound_ & 0x1fu) && !window.addressFound) {
        if (!window.address[device]) {
            if (AccessResult r = setControl(controlWord(addressFunction, device)); !r) return r;
            if (AccessResult r = busRead(mmdData); !r) return r;
        }
        window.addressFound = window.address[device];
    }
    if (window.address[device] != reg) {
        if (AccessResult r = setControl(controlWord(addressFunction, device)); !r) return r;
        if (AccessResult r = busWrite(mmdData, reg); !r) return r;
    }
    return setControl(controlWord(dataNoIncrement, device));
}

AccessResult PageSafeAccess::readMmd(unsigned device, ::Qim::U16 reg) {
    // The device field is five bits wide; a larger number would spill into other bits of register
    // 13. It is refused before any bus access.
    if (device > 31) return refusedMmd(device);
    if (clause45_) return guarded([&] { return readResult(read45_(device, reg)); });
    if (AccessResult s = mmdSelect(device, reg); !s) return s;
    return busRead(mmdData);
}

AccessResult PageSafeAccess::writeMmd(unsigned device, ::Qim::U16 reg, ::Qim::U16 word) {
    if (device > 31) return refusedMmd(device);
    if (clause45_) return guarded([&] { return writeResult(write45_(device, reg, word), word); });
    if (AccessResult s = mmdSelect(device, reg); !s) return s;
    return busWrite(mmdData, word);
}

std::optional<::Qim::U16> PageSafeAccess::mmdAddressFound() const noexcept { return windowOf(read_).addressFound; }

AccessResult PageSafeAccess::restore() {
    const AccessResult address = restoreMmdAddress();
    const AccessResult control = restoreMmdControl();
    const AccessResult page = restorePage();
    return !address ? address : !control ? control : page;
}

AccessResult PageSafeAccess::restoreMmdAddress() {
    if (clause45_ || !controlFound_) return AccessResult::done(0);
    const Window& window = windowOf(read_);
    const unsigned device = *controlFound_ & 0x1fu;
    if (!window.addressFound || window.address[device] == window.addressFound) {
        return AccessResult::done(window.addressFound.value_or(0));
    }
    const ::Qim::U16 address = *window.addressFound;
    AccessResult r = select(Clause22Address(0, mmdControl));
    if (r) r = setControl(controlWord(addressFunction, device));
    if (r) r = busWrite(mmdData, address);
    return r;
}

AccessResult PageSafeAccess::restoreMmdControl() {
    if (clause45_) return AccessResult::done(0);
    Window& window = windowOf(read_);
    AccessResult r = AccessResult::done(controlFound_.value_or(0));
    if (controlFound_ && window.control != controlFound_) {
        r = select(Clause22Address(0, mmdControl));
        if (r) r = busWrite(mmdControl, *controlFound_);
    }
    // Tried: a failure is the caller's to report, not to retry; and the
    // next access finds registers 13 and 14 afresh.
    controlFound_.reset();
    window = Window();
    controlChanged_ = false;
    return r;
}

AccessResult PageSafeAccess::restorePage() {
    AccessResult r = AccessResult::done(found_.value_or(0));
    if (paged_ && found_ && selected_ != found_) r = busWrite(pageOffset_, *found_);
    // Tried: the next access reads the page register afresh.
    found_.reset();
    selected_.reset();
    restoreTried_ = !controlChanged_;  // registers 13 and 14 still to put back, unless tried
    return r;
}

}  // namespace ZovIvidov
