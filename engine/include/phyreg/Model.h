// SPDX-License-Identifier: MIT
// What the engine knows of a register, in one place: its description (its
// names, its places, its width, its fields with their bits, access kinds,
// enumerators and texts, its computed values, its reset value where
// known) and, for a register of the compiled family, its type object and
// layout, joined once.  A Model is a named set of descriptions with a
// lookup by name and by place.  The compiled family is one Model,
// `builtin`, made once from the library's types and its default map; a
// model file (ModelFile.h) is another.  Every record, view, difference and
// write decodes from a register's description alone.
//
//     const Model& m = builtin();
//     const Description* d = m.named("BMSR");        // or "copperStatus", "CopperStatus"
//     const Description* at = m.at(Place(0, 17));    // copperStatus1
//     for (const Field& f : d->fields) ... f.get(word), f.text(number) ...
#pragma once

#include <phyreg/Export.h>
#include <phyreg/Generic.h>
#include <phyreg/Place.h>

#include <ZovIvidov/Access.h>
#include <ZovIvidov/Layout.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace phyreg {

using ZovIvidov::Access;

// A value as a program takes it: none, an integer, a boolean, or a text.
using Typed = std::variant<std::monostate, long long, bool, std::string>;

struct Enumerator {
    std::string name;
    std::uint32_t number;
    friend bool operator==(const Enumerator&, const Enumerator&) = default;
};

// A field of a register: a run of its bits.
struct PHYREG_API Field {
    int id = 0;  // its attribute id: the compiled type's, or 3, 4, ... in a file's order
    std::string name;
    unsigned hi = 0, lo = 0;  // its bits, highest first
    std::uint32_t mask = 0;   // its bits in place in the word
    Access access = Access::rw;
    std::vector<Enumerator> enumerators;  // in declaration order; empty but for an enumeration
    std::string description;              // one line; empty where none is known
    std::string type;          // its type as a person names it: "U1", "CopperStatus1::Speed"
    std::string rangeMessage;  // the refusal of a number it cannot hold: "U3::value < 0 or > 0x07 not allowed"
    const ZovIvidov::FieldLayout* layout = nullptr;  // the library's, for a field of a compiled type
    std::vector<std::string> texts;  // the text of every number of a field of at most keptWidth bits

    static constexpr unsigned keptWidth = 8;

    unsigned width() const noexcept { return hi - lo + 1; }
    std::uint32_t get(std::uint32_t word) const noexcept { return (word & mask) >> lo; }
    // A number it can hold: within its width and, for an enumeration, one
    // of its enumerators.
    bool holds(std::uint32_t number) const noexcept;
    // `word` with the field set to `number`, every other bit as it was; a
    // number it cannot hold is refused (Qim::RangeException, rangeMessage).
    std::uint32_t set(std::uint32_t word, std::uint32_t number) const;
    const Enumerator* enumerator(std::uint32_t number) const noexcept;
    const Enumerator* enumerator(std::string_view name) const noexcept;
    // The text of a number, the library's own for a compiled type's field:
    // a number in decimal, an enumerator in apostrophes ('copperSpeed1000m').
    // Kept for a narrow field; for a wider one written into `digits`.
    std::string_view text(std::uint32_t number, char (&digits)[12]) const noexcept;
    // Name, bits, access kind and enumerators (not the description): what
    // decoding depends on.
    bool sameLayout(const Field& other) const noexcept;
};

// A computed value of a register (a temperature), read as its number from
// the word by the compiled type's own method.
struct Computed {
    int id = 0;
    std::string name;
    std::string type;  // its result's type as a person names it: "S16", "bool"
    Typed (*read)(std::uint32_t word) = nullptr;
};

class Model;

struct PHYREG_API Description {
    const Model* model = nullptr;  // the model that describes it
    int id = 0;                    // its number in its model: the map entry's id in the compiled family
    std::string name;              // "copperStatus1"
    // Its type as the records show it: the compiled type's full name
    // ("ZovIvidov::CopperStatus1"), a file register's MODEL::NAME; empty for a
    // word alone, which has no fields.
    std::string typeName;
    std::string shortName;  // the shortest name TYPE takes for it: "CopperStatus1"; the name for a file's
    std::string ieee;       // "BMSR"; empty for a register IEEE 802.3 does not define
    std::vector<std::string> aliases;
    std::string description;    // one line; empty where none is known
    std::vector<Place> places;  // where it lives, its place first; none for a word type of no place (Address)
    unsigned width = 16;
    std::string wordType = "U16";  // the word's type as a person names it ("U32" for a compiled register)
    std::uint32_t wordBits = 0xffff;  // the bits the word spans; 0 where no layout says (PortId)
    std::optional<Access> access;     // the word's: RO when every field is read only; none where no layout says
    std::optional<std::uint16_t> reset;
    std::vector<Field> fields;       // in row order
    std::vector<Computed> computed;  // in row order
    int wordId = 2;                  // the word's attribute id, `value`
    // Read by a read of the whole map (and a snapshot); false for a register
    // read only when named: one whose read has an effect (register 14's
    // moves the address it reaches) or that a PHY may well not have.
    bool readWhole = true;
    const QimType* type = nullptr;   // its compiled type, or null
    const ZovIvidov::RegisterLayout* layout = nullptr;  // that type's layout, or null

    // A register of fields (or a compiled type), not a word alone.
    bool modelled() const noexcept { return !typeName.empty(); }
    // Its place, or null for none.
    const Place* place() const noexcept { return places.empty() ? nullptr : &places.front(); }
    // Its Clause 45 place, or null for none.
    const Place* clause45() const noexcept;
    std::uint32_t namedBits() const noexcept;
    const Field* field(std::string_view name) const noexcept;
    const Computed* computedNamed(std::string_view name) const noexcept;
    // The name of its attribute (value, a field, a computed value) that
    // `name` names: `name` itself where one is so named, else the one it is
    // letter case aside (linkstatusll); `name` where none is or several are.
    std::string_view attributeNamed(std::string_view name) const;
    // Its attributes' names: value, its fields', its computed values'.
    std::vector<std::string_view> attributeNames() const;
    // Refused for a word it cannot hold: a register's wider than 16 bits
    // ("register word 0x1ffff is wider than 16 bits (PHY management
    // registers are 16 bits)"), or as its compiled type refuses it (an
    // Address above 21 bits).
    void checkWord(std::uint32_t word) const;
};

// The identifier of a PHY, registers 2 and 3, as IEEE 802.3 22.2.4.3.1
// splits it: the OUI (22 bits), the model number (6) and the revision (4).
struct Identity {
    std::uint32_t identifier;

    constexpr std::uint32_t oui() const noexcept { return identifier >> 10; }
    constexpr unsigned model() const noexcept { return (identifier >> 4) & 0x3f; }
    constexpr unsigned revision() const noexcept { return identifier & 0xf; }
    // Whether a PHY answers with it: all ones is a bus no PHY drives, all
    // zeros no PHY either, as the kernel's PHY layer has it.
    constexpr bool answers() const noexcept { return identifier != 0 && identifier != 0xffffffff; }
};

// An identifier a model claims: the 32-bit identifier of registers 2 and 3
// (or of a Clause 45 device's registers 2 and 3), its bits under `mask`.
struct Identifier {
    std::uint32_t value = 0, mask = 0xffffffff;

    bool claims(std::uint32_t identifier) const noexcept { return (identifier & mask) == value; }
    friend bool operator==(const Identifier&, const Identifier&) = default;
};

// A model's registers: its own, and those of the models it extends that
// none of its own replaces (its own win at a place both have, and at a
// name; of the models it extends, a later one wins over an earlier one).
class PHYREG_API Model {
public:
    struct Parts {
        std::string name, description;
        std::string origin;  // the file it was read from; empty for a model built in
        std::vector<Identifier> identifiers;
        std::vector<std::string> extends;
        // The page register of a paged model; none: its own is that of the
        // last model it extends that has one, or it is not paged.
        std::optional<std::uint32_t> pageRegister;
        std::deque<Description> registers;  // its own, in order
        std::deque<Description> wordTypes;  // word types of no place (the compiled Address and PortId)
        std::vector<std::shared_ptr<const Model>> bases;  // what it extends, resolved, in order
    };

    explicit Model(Parts parts);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Several models as one: a later one winning at a place or a name both
    // have, named "A+B"; one alone is itself.
    static std::shared_ptr<const Model> layered(std::vector<std::shared_ptr<const Model>> models);

    const std::string& name() const noexcept { return parts_.name; }
    const std::string& description() const noexcept { return parts_.description; }
    const std::string& origin() const noexcept { return parts_.origin; }
    bool builtIn() const noexcept { return parts_.origin.empty(); }
    const std::vector<Identifier>& identifiers() const noexcept { return parts_.identifiers; }
    const std::vector<std::string>& extends() const noexcept { return parts_.extends; }
    const std::vector<std::shared_ptr<const Model>>& bases() const noexcept { return parts_.bases; }
    // The page register; none for a model without pages, whose registers
    // are reached touching no other register (but 13 and 14 for a Clause
    // 45 register over Clause 22).
    const std::optional<std::uint32_t>& pageRegister() const noexcept { return pageRegister_; }
    // The page register it gives itself, not one of what it extends.
    const std::optional<std::uint32_t>& ownPageRegister() const noexcept { return parts_.pageRegister; }
    bool paged() const noexcept { return pageRegister_.has_value(); }

    // Every register it decodes, in the order of their places: Clause 22
    // page by page, then Clause 45 device by device.
    const std::vector<const Description*>& registers() const noexcept { return registers_; }
    // Those it describes itself.
    const std::deque<Description>& own() const noexcept { return parts_.registers; }
    // The register, or word type, of any of its names: its name, its IEEE
    // name, an alias, its type's full name or its short name; null for none.
    const Description* named(std::string_view name) const noexcept;
    // The register at a place; null for none.
    const Description* at(const Place& place) const noexcept;
    // Every name that named() takes, for the "did you mean" of a refusal.
    std::vector<std::string_view> names() const;

private:
    void resolve();
    void add(const Description& d);

    Parts parts_;
    std::optional<std::uint32_t> pageRegister_;
    std::vector<const Description*> registers_;
    std::vector<const Description*> wordTypes_;
    std::vector<const Description*> byPlace22_;  // every Clause 22 place, 256 pages of 32 registers
    std::unordered_map<std::uint64_t, const Description*> byPlace45_;
    std::unordered_map<std::string_view, const Description*> byName_;
};

// The compiled family: every entry of the library's default map at its
// place and its flat Clause 45 address (toCl45), with the register type
// that lives there, over the standard's registers (standardModel); paged
// by HalConstants::pageOffset.  Made once.
PHYREG_API const std::shared_ptr<const Model>& builtinModel();
PHYREG_API const Model& builtin();
// The standard's registers, ieee802.3 (engine/models/ieee802.3.yaml, built
// in): Clause 22 registers 0 to 15 and the Clause 45 registers of devices
// 1, 3, 4 and 7.  Not paged.  Every model file extends it unless it says
// `extends: []`, and the compiled family is laid over it: the family's
// registers win at their places, and a family entry without a type on
// page 0 takes the standard's type at its offset (copperAdv, 0:4, decodes
// as ADVERTISE).
inline constexpr std::string_view standardName = "ieee802.3";
PHYREG_API const std::shared_ptr<const Model>& standardModel();
// The models built into the engine: builtin, then ieee802.3.
PHYREG_API std::span<const std::shared_ptr<const Model>> builtinModels();

// The library's defaults for reaching the compiled family: the page
// register's offset and the device of converted Clause 45 addresses
// (HalConstants).
struct Hal {
    std::uint32_t pageOffset, cl45Device;
};
PHYREG_API const Hal& halConstants();

// What a person names as TYPE: a register (or word type) of the model or
// of the compiled family, by any name Model::named takes; else any other
// type of the library, as findType (Names.h) takes it.  Refused for a word
// alone ("copperAdv (page 0, register 4) has no modelled register type"),
// and for a name of neither as findType refuses it, the model's names
// among the nearest.
struct TypeNamed {
    const Description* description;  // or null, and
    const QimType* type;             // another of the library's types
};
PHYREG_API TypeNamed typeNamed(const Model& model, std::string_view name);
// The same for a word: a type without one is refused ("ZovIvidov::LedSetting
// has no value word").
PHYREG_API const Description& wordDescription(const Model& model, std::string_view name);

}  // namespace phyreg
