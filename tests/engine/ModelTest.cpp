// SPDX-License-Identifier: MIT
// Models of registers through the engine's API: the compiled family as a
// model and as a model file read back, model files that load and those
// refused (each fault at its place), the search of model folders and the
// choice by identifier, a dump decoded by the model its identifier
// chooses, and a model without pages.
#include "Refusal.h"

#include <phyreg/Assign.h>
#include <phyreg/DumpDecoder.h>
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/ModelFile.h>
#include <phyreg/Models.h>
#include <phyreg/Phy.h>
#include <phyreg/Record.h>
#include <phyreg/Target.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace phyreg;

namespace {

std::shared_ptr<const Model> read(const std::string& text, const std::string& name = "m.yaml") {
    TextSource source(text, name);
    return readModel(source);
}

// The faults of a file that is refused; none for one that loads.
std::vector<std::string> faultsOf(const std::string& text) {
    try {
        read(text);
    } catch (const ModelRefused& e) {
        return e.faults;
    }
    return {};
}

// What decoding depends on, and every name, the same in two descriptions.
void expectSame(const Description& a, const Description& b) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.typeName, b.typeName);
    EXPECT_EQ(a.shortName, b.shortName);
    EXPECT_EQ(a.ieee, b.ieee);
    EXPECT_EQ(a.aliases, b.aliases);
    EXPECT_EQ(a.description, b.description);
    EXPECT_EQ(a.places, b.places);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.wordType, b.wordType);
    EXPECT_EQ(a.wordBits, b.wordBits);
    EXPECT_EQ(a.access, b.access);
    EXPECT_EQ(a.reset, b.reset);
    EXPECT_EQ(a.wordId, b.wordId);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.layout, b.layout);
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (std::size_t i = 0; i < a.fields.size(); ++i) {
        const Field &f = a.fields[i], &g = b.fields[i];
        EXPECT_TRUE(f.sameLayout(g)) << f.name;
        EXPECT_EQ(f.id, g.id);
        EXPECT_EQ(f.mask, g.mask);
        EXPECT_EQ(f.type, g.type);
        EXPECT_EQ(f.rangeMessage, g.rangeMessage);
        EXPECT_EQ(f.texts, g.texts);
        EXPECT_EQ(f.layout, g.layout);
        EXPECT_EQ(f.description, g.description);
    }
    ASSERT_EQ(a.computed.size(), b.computed.size());
    for (std::size_t i = 0; i < a.computed.size(); ++i) {
        EXPECT_EQ(a.computed[i].id, b.computed[i].id);
        EXPECT_EQ(a.computed[i].name, b.computed[i].name);
        EXPECT_EQ(a.computed[i].type, b.computed[i].type);
        EXPECT_EQ(a.computed[i].read, b.computed[i].read);
    }
}

const std::string board = R"(name: board-phy
description: the PHY of the example board
identifiers:
  - {value: 0x11112220, mask: 0xfffffff0}
registers:
  - name: vendorStatus
    place: 0:17
    description: link and speed as resolved
    reset: 0x0400
    fields:
      - {name: speed, bits: 15-14, access: RO, values: {s10: 0, s100: 1, s1000: 2}}
      - {name: linkUp, bits: 10, access: RO, description: link is up}
  - name: vendorControl
    places: ['0:16', '31.0x8000']
    aliases: [control]
    fields:
      - {name: mode, bits: 11-0, access: RW}
  - name: scratch
    place: 7.60
)";

}  // namespace

// The models built in (the compiled family, the standard's registers),
// each written as a model file and read back, are their own, field by
// field; and the export of that is the same text.
TEST(Models, TheBuiltInModelsReadBackAsTheyAre) {
    for (const auto& model : builtinModels()) {
        SCOPED_TRACE(model->name());
        const std::string text = modelFile(*model);
        const std::shared_ptr<const Model> back = read(text, model->name() + ".yaml");
        EXPECT_EQ(back->name(), model->name());
        EXPECT_EQ(back->pageRegister(), model->pageRegister());
        ASSERT_EQ(back->registers().size(), model->registers().size());
        for (std::size_t i = 0; i < model->registers().size(); ++i) expectSame(*model->registers()[i], *back->registers()[i]);
        EXPECT_EQ(modelFile(*back), text);
        // Every word of every field of the model decodes alike.
        Decoder compiled(*model), file(*back);
        for (const Description* d : model->registers()) {
            for (std::uint32_t word = 0; word < 0x10000; word += 97) {
                const Record a = compiled.decode(*d->place(), word), b = file.decode(*d->place(), word);
                ASSERT_EQ(a.fields.size(), b.fields.size());
                for (std::size_t f = 0; f < a.fields.size(); ++f) EXPECT_EQ(a.fields[f].text(), b.fields[f].text());
                ASSERT_EQ(a.computed.size(), b.computed.size());
                for (std::size_t c = 0; c < a.computed.size(); ++c) EXPECT_EQ(a.computed[c].text, b.computed[c].text);
            }
        }
    }
}

TEST(Models, AFileOfFieldsAndEnumerators) {
    const std::shared_ptr<const Model> m = read(board);
    EXPECT_EQ(m->name(), "board-phy");
    EXPECT_EQ(m->origin(), "m.yaml");
    EXPECT_FALSE(m->paged());
    EXPECT_EQ(m->identifiers(), (std::vector<Identifier>{{0x11112220, 0xfffffff0}}));
    EXPECT_TRUE(m->identifiers()[0].claims(0x1111222a));
    const Description* status = m->named("vendorStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(m->at(Place(0, 17)), status);
    EXPECT_EQ(status->typeName, "board-phy::vendorStatus");
    EXPECT_EQ(status->description, "link and speed as resolved");
    EXPECT_EQ(status->reset, 0x0400);
    EXPECT_EQ(status->access, Access::ro);
    const Field& speed = status->fields[0];
    EXPECT_EQ(speed.id, 3);
    EXPECT_EQ(speed.mask, 0xc000u);
    EXPECT_EQ(speed.type, "vendorStatus::speed");
    EXPECT_EQ(speed.texts, (std::vector<std::string>{"'s10'", "'s100'", "'s1000'", "vendorStatus::speed(3)"}));
    EXPECT_EQ(status->fields[1].description, "link is up");
    const Description* control = m->named("control");  // an alias
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(m->at(Place::mmd(31, 0x8000)), control);
    EXPECT_EQ(control->fields[0].rangeMessage, "U12::value < 0 or > 0xfff not allowed");
    EXPECT_EQ(control->access, Access::rw);
    const Description* scratch = m->named("scratch");  // a word alone
    ASSERT_NE(scratch, nullptr);
    EXPECT_FALSE(scratch->modelled());

    Decoder decoder(*m);
    const Record r = decoder.decode(Place(0, 17), 0x8400);
    EXPECT_EQ(r.field("speed")->text(), "'s1000'");
    EXPECT_EQ(r.field("speed")->enumerator(), "s1000");
    EXPECT_EQ(r.field("linkUp")->number, 1u);
    EXPECT_EQ(decoder.decode(Place(0, 16), 0xabc).field("mode")->text(), "2748");  // wider than kept: written
    EXPECT_EQ(refusalOf([&] { decoder.decode(Place(0, 17), 0x10000); }),
              "register word 0x10000 is wider than 16 bits (PHY management registers are 16 bits)");
    EXPECT_EQ(refusalOf([&] { speed.set(0, 3); }), "vendorStatus::speed has no enumerator of that number: s10 0, s100 1, "
                                                   "s1000 2");
    EXPECT_EQ(wordDescription(*m, "vendorStatus").name, "vendorStatus");
    EXPECT_EQ(wordDescription(*m, "CopperStatus1").typeName, "ZovIvidov::CopperStatus1");  // a compiled type still
    EXPECT_EQ(refusalOf([&] { wordDescription(*m, "vendorStatu"); }), "unknown type: vendorStatu; did you mean vendorStatus?");
}

// A model without pages has no place on another page; one that extends the
// compiled family has its pages, and its own registers win at a place both
// have; several models given are layered, a later one winning.
// A model's origin is its file whole, however long, and its faults and
// its refusal name the file whole too.
TEST(Models, TheOriginIsTheFileWhole) {
    char folder[] = "/tmp/phyreg-model-test-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/" + std::string(70, 'm') + ".yaml";  // over 100 bytes
    auto write = [&](const char* text) {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    SystemEnvironment env;
    Models models(env);
    write("name: long\n");
    EXPECT_EQ(models.load(file)->origin(), file);
    write("name: long\nfeilds: 1\n");
    try {
        models.load(file);
        ADD_FAILURE() << "read";
    } catch (const ModelRefused& e) {
        ASSERT_EQ(e.faults.size(), 1U);
        EXPECT_EQ(e.faults[0], file + ":2:1: feilds: no key of a model (name, description, identifiers, extends, "
                                      "pageRegister, registers)");
        EXPECT_EQ(std::string(e.what()), file + ": 1 fault; the model is not used");
        EXPECT_EQ(e.file, file);
    }
    std::remove(file.c_str());
    ::rmdir(folder);
}

// A name is taken letter case aside where it names one register, field
// or type so; where it names several, it is refused with them as before.
TEST(Models, NamesLetterCaseAside) {
    const std::shared_ptr<const Model> m = read(
        "name: cases\nregisters:\n"
        "  - {name: mode, place: '0:16', fields: [{name: on, bits: 0, access: RW}, {name: On, bits: 1, access: RW}]}\n"
        "  - {name: Mode, place: '0:17'}\n"
        "  - {name: status, place: '0:18', fields: [{name: linkUp, bits: 2, access: RO}]}\n");
    EXPECT_EQ(targetsNamed(*m, "STATUS").front().description, m->named("status"));
    EXPECT_EQ(targetsNamed(*m, "bmsr").front().description, m->named("basicStatus"));  // of the standard's, extended
    EXPECT_EQ(refusalOf([&] { targetsNamed(*m, "MODE"); }),
              "no register of the map is named MODE; did you mean Mode?");
    const Description& status = *m->named("status");
    EXPECT_EQ(status.attributeNamed("LINKUP"), "linkUp");
    EXPECT_EQ(assignToWord(status, 0, {*Assignment::parse("linkup=1")}), 4u);
    const Description& mode = *m->named("mode");
    EXPECT_EQ(mode.attributeNamed("ON"), "ON");  // on or On: neither
    EXPECT_EQ(refusalOf([&] { assignToWord(mode, 0, {*Assignment::parse("ON=1")}); }),
              "ON=1: mode has no field ON; did you mean On?");
    EXPECT_EQ(typeNamed(builtin(), "copperstatus1").type, nullptr);
    EXPECT_EQ(typeNamed(builtin(), "copperstatus1").description, builtin().named("copperStatus1"));
}

TEST(Models, PagesExtendsAndLayers) {
    const std::shared_ptr<const Model> plain = read(board);
    EXPECT_EQ(refusalOf([&] { targetsNamed(*plain, "2:19"); }),
              "page 2 is not a page of model board-phy, which has no page register: 2:19");
    EXPECT_EQ(targetsNamed(*plain, "0:17").front().description, plain->named("vendorStatus"));

    const std::shared_ptr<const Model> board = read("name: b\nextends: [builtin]\nregisters:\n"
                                                    "  - {name: status, place: '0:17', fields: [{name: up, bits: 10, access: RO}]}\n");
    EXPECT_EQ(board->pageRegister(), 22u);
    EXPECT_EQ(board->at(Place(0, 17))->name, "status");
    EXPECT_EQ(board->named("copperStatus1"), nullptr);  // replaced whole, its flat address too
    EXPECT_EQ(board->at(Place::mmd(3, 0x8011)), nullptr);
    EXPECT_EQ(board->at(Place(2, 19))->name, "macStatus");
    EXPECT_EQ(board->at(Place(2, 19))->model, &builtin());
    ASSERT_EQ(board->registers().size(), builtin().registers().size());
    EXPECT_EQ(board->registers()[16]->name, "status");  // in the order of places: after 0:15
    EXPECT_EQ(board->registers()[16]->place()->offset, 17u);

    const std::shared_ptr<const Model> both = Model::layered({board, plain});
    EXPECT_EQ(both->name(), "b+board-phy");
    EXPECT_EQ(both->at(Place(0, 17))->name, "vendorStatus");
    EXPECT_TRUE(both->paged());
}

// Every fault of a file, each where it is: a table of the refusals.
TEST(Models, RefusedFilesSayEachFaultWhereItIs) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> faults;
    } cases[] = {
        {"bits outside the word", "name: m\nregisters:\n  - {name: r, place: '0:1', fields: [{name: a, bits: 16-15, access: RO}]}\n",
         {"m.yaml:3:54: bits 16-15 are outside the 16-bit word (15-0)"}},
        {"two fields on one bit",
         "name: m\nregisters:\n  - name: r\n    place: '0:1'\n    fields:\n      - {name: a, bits: 3-2, access: RO}\n"
         "      - {name: b, bits: 2, access: RO}\n",
         {"m.yaml:7:9: fields a and b both have bit 2"}},
        {"two registers at one place", "name: m\nregisters:\n  - {name: a, place: '0:1'}\n  - {name: b, place: 0x0:1}\n",
         {"m.yaml:4:22: registers a and b are both at 0:1 (line 3)"}},
        {"a control byte in a name, wherever the name is said",
         "name: m\nregisters:\n  - {name: \"a\\tb\", place: '0:1'}\n  - {name: c, place: '0:1'}\n",
         {"m.yaml:3:12: register a\\x09b is no name: letters, digits and _, not starting with a digit",
          "m.yaml:4:22: registers a\\x09b and c are both at 0:1 (line 3)"}},
        {"a description a terminal would take for control, an ieee name that is none",
         "name: m\nregisters:\n  - {name: r, place: '0:1', ieee: 'B MSR', description: \"red \\e[31m\"}\n",
         {"m.yaml:3:35: ieee B MSR is no name: letters, digits and _, not starting with a digit",
          "m.yaml:3:57: description red \\x1b[31m is not printable text (a control character, or bytes that are not UTF-8)"}},
        {"names empty or left out",
         "name: ''\nregisters:\n  - {name: r, place: '0:1', fields: [{name: '', bits: 1, access: RO}]}\n"
         "  - name:\n    place: '0:2'\n",
         {"m.yaml:1:7: model name is empty", "m.yaml:3:45: field name is empty", "m.yaml:4:5: register name has no value"}},
        {"a name used twice", "name: m\nregisters:\n  - {name: a, place: '0:1'}\n  - {name: b, place: '0:2', aliases: [a]}\n",
         {"m.yaml:4:39: name a is used twice (line 3)"}},
        {"an unknown access kind",
         "name: m\nregisters:\n  - {name: r, place: '0:1', fields: [{name: a, bits: 1, access: RWX}]}\n",
         {"m.yaml:3:65: access 'RWX' is none of RW, RO, LH, LL, RC, SC"}},
        {"an enumerator that does not fit, or is given twice",
         "name: m\nregisters:\n  - name: r\n    place: '0:1'\n    fields:\n"
         "      - {name: a, bits: 1-0, access: RW, values: {x: 0, y: 4, z: 0}}\n",
         {"m.yaml:6:60: enumerator y 4 does not fit the 2 bits of a", "m.yaml:6:66: enumerators x and z of a are both 0"}},
        {"an identifier wider than its mask", "name: m\nidentifiers: [{value: 0x1234, mask: 0xff00}]\n",
         {"m.yaml:2:23: identifier 0x00001234 is wider than its mask 0x0000ff00"}},
        {"an unknown key", "name: m\nregisters:\n  - name: r\n    place: '0:1'\n    feilds: []\n",
         {"m.yaml:5:5: feilds: did you mean fields?"}},
        {"an unknown key with nothing near", "name: m\ncolour: red\n",
         {"m.yaml:2:1: colour: no key of a model (name, description, identifiers, extends, pageRegister, registers)"}},
        {"a missing required key", "name: m\nregisters:\n  - {place: '0:1', fields: [{name: a, access: RO}]}\n",
         {"m.yaml:3:5: a register has no name (a required key)", "m.yaml:3:29: a field has no bits (a required key)"}},
        {"an extends of no model", "name: m\nextends: [buitin]\n", {"m.yaml:2:11: extends buitin: no model of that name is built in"}},
        {"a page of a model without pages", "name: m\nregisters: [{name: r, place: '2:19'}]\n",
         {"m.yaml:2:30: page 2 of 2:19: the model has no page register (pageRegister, or a paged model it extends)"}},
        {"a place that is none", "name: m\nregisters: [{name: r, place: '2:32'}]\n",
         {"m.yaml:2:30: register 32 is out of range (0 to 31): 2:32"}},
        {"a compiled type of another's fields",
         "name: m\nextends: [builtin]\nregisters:\n  - name: r\n    place: '9:1'\n    type: MacStatus\n"
         "    fields: [{name: fifoUnderflowLh, bits: 6, access: LH}]\n",
         {"m.yaml:7:13: the fields are not those of type MacStatus, which has 3 (give none to take its own)",
          "m.yaml:7:14: field fifoUnderflowLh is not type MacStatus's field fifoUnderflowLh (bits 7, access LH)"}},
        {"invalid YAML", "name: m\nregisters: [ {name: a\n", {"m.yaml:3:1: did not find expected ',' or '}' while parsing a flow mapping"}},
        {"no mapping", "- a\n- b\n", {"m.yaml:1:1: a model is a mapping of keys (name, description, identifiers, extends, "
                                          "pageRegister, registers)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(faultsOf(c.text), c.faults) << c.what;

    // The first 20 faults, and how many there are.
    std::string many = "name: m\nregisters:\n";
    for (int i = 0; i < 25; ++i) many.append("  - {name: r, place: '0:" + std::to_string(i) + "'}\n");
    try {
        read(many);
        ADD_FAILURE() << "accepted";
    } catch (const ModelRefused& e) {
        EXPECT_EQ(e.faults.size(), keptFaults);
        EXPECT_EQ(e.count, 24u);
        EXPECT_STREQ(e.what(), "m.yaml: 24 faults; the model is not used");
    }
}

namespace {

// Model folders of the test's own: a file a path, its text in memory.
class Folders : public Environment {
public:
    std::map<std::string, std::string> files;  // path -> text
    std::vector<std::string> folders;

    std::unique_ptr<Source> open(std::string_view name) override {
        const auto at = files.find(std::string(name));
        if (at == files.end()) throw Refused(std::string(name) + ": No such file or directory");
        return std::make_unique<TextSource>(at->second, at->first);
    }
    std::unique_ptr<KernelBus> interface(std::string_view) override { throw Refused("no interfaces here"); }
    std::unique_ptr<UpdatedFile> update(std::string_view) override { throw Refused("no updates here"); }
    std::vector<std::string> modelFolders() override { return folders; }
    std::vector<std::string> modelFilesIn(std::string_view folder) override {
        std::vector<std::string> in;
        for (const auto& [path, text] : files) {
            if (path.starts_with(std::string(folder) + "/")) in.push_back(path);
        }
        return in;
    }
};

std::string claiming(const std::string& name, const std::string& id, const std::string& mask, const std::string& more = "") {
    return "name: " + name + "\nidentifiers: [{value: " + id + ", mask: " + mask + "}]\n" + more;
}

}  // namespace

// Found in order of folders: the most specific mask claims a PHY, at one
// mask the earlier folder; a later folder's model of the same name is
// shadowed; two of one folder that claim the same are refused; a file that
// is not sound is refused and skipped; extends reach other files.
TEST(Models, TheSearchChoosesByIdentifier) {
    Folders env;
    env.folders = {"/user", "/etc"};
    env.files = {
        {"/user/a.yaml", claiming("a", "0x11112220", "0xfffffff0", "extends: [base]\n")},
        {"/user/wide.yaml", claiming("wide", "0x11110000", "0xffff0000")},
        {"/etc/a.yaml", claiming("a", "0x22220000", "0xffff0000")},
        {"/etc/again.yaml", claiming("again", "0x11112220", "0xfffffff0")},
        {"/etc/base.yaml", "name: base\nregisters: [{name: r, place: '0:30'}]\n"},
        {"/etc/x.yaml", claiming("x", "0x33330000", "0xffff0000")},
        {"/etc/y.yaml", claiming("y", "0x33330000", "0xffff0000")},
        {"/etc/broken.yaml", "name: broken\nfeilds: 1\n"},
        {"/etc/builtin.yaml", "name: builtin\n"},
        {"/etc/loop1.yaml", "name: loop1\nextends: [loop2]\n"},
        {"/etc/loop2.yaml", "name: loop2\nextends: [loop1]\n"},
    };
    Models models(env);
    auto chosen = [&](std::uint32_t identifier) { return models.choose(Identity{identifier}).model->name(); };
    EXPECT_EQ(chosen(0x11112225), "a");     // the most specific mask
    EXPECT_EQ(chosen(0x11119999), "wide");  // a wider one
    EXPECT_EQ(chosen(0x22220001), "builtin");  // /etc's a is shadowed by /user's
    EXPECT_EQ(chosen(0x33330001), "builtin");  // x and y, of one folder, both refused
    EXPECT_EQ(chosen(0x44440000), "builtin");
    EXPECT_EQ(models.choose(std::nullopt).model.get(), &builtin());
    EXPECT_EQ(models.choose(Identity{0x11112225}).claimedBy->file, "/user/a.yaml");
    EXPECT_EQ(models.named("a")->at(Place(0, 30))->name, "r");  // from base, in a later folder
    EXPECT_TRUE(models.claimsAny());

    std::map<std::string, std::vector<std::string>> shadowed;
    for (const FoundModel& f : models.found()) shadowed[f.file] = f.shadowed;
    EXPECT_EQ(shadowed["/etc/a.yaml"], (std::vector<std::string>{"name"}));
    EXPECT_EQ(shadowed["/etc/again.yaml"], (std::vector<std::string>{"0x11112220/0xfffffff0"}));
    std::vector<std::string> refused;
    for (const ModelRefused& r : models.refused()) refused.emplace_back(r.what());
    EXPECT_EQ(refused, (std::vector<std::string>{
                           "/etc/builtin.yaml: the model builtin is built in: name the file's another; the model is not used",
                           "/etc/broken.yaml: 1 fault; the model is not used",
                           "/etc/loop2.yaml: 1 fault; the model is not used",
                           "/etc/loop1.yaml: 1 fault; the model is not used",
                           "/etc/x.yaml: identifier 0x33330000/0xffff0000 is claimed by /etc/x.yaml and /etc/y.yaml of one "
                           "folder; the model is not used",
                           "/etc/y.yaml: identifier 0x33330000/0xffff0000 is claimed by /etc/x.yaml and /etc/y.yaml of one "
                           "folder; the model is not used"}));
    EXPECT_EQ(models.refused()[2].faults, (std::vector<std::string>{"/etc/loop2.yaml:2:11: extends loop1: extends make a "
                                                                    "circle through loop1 (/etc/loop1.yaml)"}));
    EXPECT_EQ(refusalOf([&] { models.model("wid"); }), "no model is named wid; did you mean wide? (phyreg models lists them)");
    EXPECT_EQ(models.model("/etc/base.yaml")->name(), "base");  // a file, read as it is
}

// A dump decoded by the model its registers 2 and 3 choose, read ahead for
// them; without a model that claims one, nothing is read ahead.
TEST(Models, ADumpByItsIdentifier) {
    Folders env;
    env.folders = {"/m"};
    env.files = {{"/m/board.yaml", claiming("board", "0x11112220", "0xfffffff0",
                                           "extends: [builtin]\nregisters: [{name: vendor, place: '0:17', fields: "
                                           "[{name: up, bits: 0, access: RO}]}]\n")}};
    Models models(env);
    auto first = [&](const std::string& text) {
        TextSource source(text, "d.dump");
        DumpDecoder dump(source, {}, nullptr, &models);
        DumpLine line;
        Record record;
        std::string refusal;
        EXPECT_TRUE(dump.next(line, record, refusal));
        return record.description ? record.description->name + " by " + dump.model().name() : "- by " + dump.model().name();
    };
    EXPECT_EQ(first("0:17 1\n0:2 0x1111\n0:3 0x2225\n"), "vendor by board");
    EXPECT_EQ(first("0:17 1\n0:2 0x1111\n"), "copperStatus1 by builtin");
    EXPECT_EQ(first("0:17 1\n0:2 0x9999\n0:3 0x2225\n"), "copperStatus1 by builtin");
    TextSource source("0:17 1\n", "d.dump");
    DumpDecoder given(source, {}, builtinModel(), &models);
    DumpLine line;
    Record record;
    std::string refusal;
    ASSERT_TRUE(given.next(line, record, refusal));
    EXPECT_EQ(record.modelName(), "builtin");
}
