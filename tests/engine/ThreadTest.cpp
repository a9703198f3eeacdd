// SPDX-License-Identifier: MIT
// The engine driven from eight threads at once, as a binding drives it
// with its interpreter lock released: decoding, every kind of refusal with
// its suggestions, names, dumps read and written, a PHY behind a dump, and
// model files loaded.  Its shared state is met cold by all of them
// together: nothing is asked before the threads start, so the first use of
// every cache is a race that ThreadSanitizer (the tsan preset) reports if
// it is one.  Every round of every thread must say what one thread alone
// says afterwards.
#include "Refusal.h"

#include <phyreg/Assign.h>
#include <phyreg/Device.h>
#include <phyreg/Dump.h>
#include <phyreg/DumpBus.h>
#include <phyreg/Error.h>
#include <phyreg/Model.h>
#include <phyreg/ModelFile.h>
#include <phyreg/Names.h>
#include <phyreg/Number.h>
#include <phyreg/Phy.h>
#include <phyreg/Record.h>
#include <phyreg/Suggest.h>
#include <phyreg/Target.h>

#include <Qim/Ptr.h>

#include <gtest/gtest.h>

#include <latch>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace phyreg;

namespace {

constexpr int threadCount = 8;
constexpr int rounds = 300;

const std::string boardModel = R"(name: board-phy
identifiers:
  - {value: 0x11112220, mask: 0xfffffff0}
registers:
  - name: vendorStatus
    place: 0:17
    fields:
      - {name: speed, bits: 15-14, access: RO, values: {s10: 0, s100: 1, s1000: 2}}
      - {name: linkUp, bits: 10, access: RO}
  - name: vendorControl
    places: ['0:16', '31.0x8000']
    fields:
      - {name: mode, bits: 11-0, access: RW}
)";

const std::string boardDump = "# a board\n0:0 0x1140\n0:1 0x796d\n0:2 0x0141\n0:3 0x0dd1\n0:17 0xac00\n2:19 0x84\n";

// A dump in memory behind the file: device, no file to save to.
class OneDump : public Environment {
public:
    std::unique_ptr<Source> open(std::string_view name) override {
        if (name != "board.dump") throw Refused(std::string(name) + ": No such file or directory");
        return std::make_unique<TextSource>(boardDump, "board.dump");
    }
    std::unique_ptr<KernelBus> interface(std::string_view) override { throw Refused("no interfaces here"); }
    std::unique_ptr<UpdatedFile> update(std::string_view) override { throw Refused("no updates here"); }
};

// The text of every field of a record, one line.
std::string lineOf(const Record& r) {
    std::string line = r.modelName() + " " + (r.description ? r.description->name : "-") + " " + hex(r.word);
    for (const FieldValue& f : r.fields) line.append(" ").append(f.field->name).append("=").append(f.text());
    for (const ComputedValue& c : r.computed) line.append(" ").append(c.computed->name).append("=").append(c.text);
    return line.append(r.error.empty() ? "" : " error: " + r.error).append("\n");
}

// What `f` gives, or its refusal.
std::string outcome(const auto& f) {
    std::string got;
    const std::string refusal = refusalOf([&] { got = f(); });
    return refusal == "accepted" ? got : refusal;
}

// One round of what a program asks of the engine, as text: refusals
// first, so that the caches behind their messages are filled by threads
// that meet.
std::string round(std::uint32_t word) {
    std::string said;
    const auto say = [&](const auto& f) { said.append(refusalOf(f)).append("\n"); };
    // Unknown names, with suggestions: types, registers, fields,
    // enumerators, of the compiled family and of a model file.
    say([] { findType("CopperStatu"); });
    say([] { findType("Qim::U16"); });
    say([] { targetsNamed(builtin(), "copperStatus9"); });
    say([] { typeNamed(builtin(), "CopperStatu1"); });
    const Description& control = *builtin().named("CopperControl");
    say([&] { assignToWord(control, 0x1140, {*Assignment::parse("loopbak=1")}); });
    const Field& speed = *builtin().named("CopperStatus1")->field("speed");
    say([&] { fieldNumber(speed, "copperSpeedFast"); });
    say([&] { fieldNumber(speed, "9"); });
    // Malformed numbers and dump lines.
    say([] { parseWord("0x123456789"); });
    say([] { parseWord("12ab"); });
    for (const char* line : {"0:x 1", "0:17", "0:1 0x123456789"}) {
        say([&] { said.append(parseDumpLine(Format::native, line, 0).refusal); });
    }
    // Names: types, registers, their case aside.
    for (const QimType* type : libraryTypes()) said.append(acceptedName(type)).append(" ");
    said.append("\n").append(typeNamed(builtin(), "copperstatus1").description->name).append("\n");
    for (const Target& t : targetsNamed(builtin(), "bmsr")) said.append(labelOf(t)).append("\n");
    for (std::string_view m : caselessMatches("macstatus", {"MacStatus", "macStatus", "BMSR"})) said.append(m).append(" ");
    said.append("\n");

    // Every compiled value of a word read through the generic layer: each
    // attribute, methods called; and an enumerator by its text.
    for (const QimType* type : libraryTypes()) {
        if (!isNumberForm(*type)) continue;
        said.append(outcome([&] {
            const Ptr<GenericIf> value = valueFromWord(*type, word);
            std::string read;
            for (const Ptr<QimAttr>& a : type->attributes()) {
                read.append(a->name().string().view()).append("=");
                read.append(outcome([&] { return textOf(readAttribute(value, *a)).value_or("none"); })).append(" ");
            }
            return read;
        })).append("\n");
    }
    said.append(textOf(fromText(findType("CopperStatus1::Speed"), "copperSpeed100m")).value_or("none")).append("\n");

    // Decoding by the compiled family, and by a model file loaded now.
    Decoder compiled(builtin());
    for (const Description* d : builtin().registers()) said.append(outcome([&] { return lineOf(compiled.decode(*d, word)); }));
    TextSource modelText(boardModel, "board.yaml");
    const std::shared_ptr<const Model> board = readModel(modelText);
    Decoder byFile(*board);
    for (const Description* d : board->registers()) said.append(outcome([&] { return lineOf(byFile.decode(*d, word)); }));
    say([&] { wordDescription(*board, "vendorStatu"); });

    // A dump read, and its lines written again.
    TextSource dumpText(boardDump + "0:x 1\n", "board.dump");
    DumpReader reader(dumpText, {});
    for (DumpLine line; reader.next(line);) said.append(line.refusal.empty() ? hex(line.word) : line.refusal).append(" ");
    said.append("\n");
    TextSource again(boardDump, "board.dump");
    const LoadedDump dump = LoadedDump::read(again, {});
    for (const auto& [place, w] : dump.words) appendPlaceLine(said, place, static_cast<std::uint16_t>(w.word), &builtin());
    appendMdioLine(said, 19, 0x84);

    // A PHY behind the dump: read, written (not saved), read again, and a
    // snapshot of what was read.
    OneDump files;
    Device device = Device::open("file:board.dump", files);
    Phy phy(device, builtin(), false);
    const std::vector<Target> targets = {targetOf(control), targetOf(*builtin().named("BMSR"))};
    std::vector<Record> records;
    WriteResult written;
    WriteRequest request{targetOf(control), {}, {*Assignment::parse("loopback=1")}, false};
    checkWrite(request);
    const bool putBack = onPhy(
        phy,
        [&] {
            records = readRecords(phy, targets);
            written = writeRegister(phy, request);
            for (const Record& r : readRecords(phy, targets)) said.append(lineOf(r));
        },
        [&](const std::string& m) { said.append("not put back: ").append(m).append("\n"); });
    said.append(putBack ? "put back\n" : "not put back\n").append(hex(written.old)).append(" -> ").append(hex(written.readBack));
    said.append("\n").append(snapshotText(device, "2027-01-01T00:00:00Z", identityOf(dump), records, builtin()));
    say([&] { Device::open("file:none.dump", files); });
    return said;
}

}  // namespace

// The engine's shared state (models built in, name tables, caches of
// types) met by eight threads at once: no data race, and every round the
// same as one thread's.
TEST(Threads, TheEngineOnEightThreadsAtOnce) {
    Qim::VFPtrInterface::enableThreadSafePointers = true;  // type objects are shared, as in the binding
    std::latch start(threadCount);
    std::vector<std::map<std::string, int>> seen(threadCount);  // each thread's rounds by what they said
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int i = 0; i < rounds; ++i) ++seen[t][outcome([&] { return round(0x8c00u + static_cast<std::uint32_t>(i % 2)); })];
        });
    }
    for (std::thread& thread : threads) thread.join();
    const std::map<std::string, int> alone = {{outcome([] { return round(0x8c00); }), rounds / 2},
                                                {outcome([] { return round(0x8c01); }), rounds / 2}};
    for (int t = 0; t < threadCount; ++t) EXPECT_EQ(seen[t], alone) << "thread " << t;
    const std::string& first = alone.begin()->first;
    EXPECT_NE(first.find("unknown type: CopperStatu; did you mean"), std::string::npos) << first;
    EXPECT_NE(first.find("CopperStatus1::Speed has no enumerator copperSpeedFast: copperSpeed10m 0"),
              std::string::npos) << first;
    EXPECT_NE(first.find("not a number: x"), std::string::npos) << first;
    EXPECT_NE(first.find("0x1140 -> "), std::string::npos) << first;
    Qim::VFPtrInterface::enableThreadSafePointers = false;
}
