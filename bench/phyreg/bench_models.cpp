// SPDX-License-Identifier: MIT
// A model file of 200 registers, 8 fields each (some of them
// enumerations, each with a description), read into a model: against
// libyaml parsing the same text alone, the floor of any reader of it.  The
// time of a read is the goal's: under 5 ms.
#include "Ratio.h"

#include <phyreg/ModelFile.h>
#include <phyreg/Number.h>

#include <yaml.h>

#include <string>

namespace {

const std::string& text() {
    static const std::string file = [] {
        std::string out = "name: board\ndescription: a PHY of 200 registers\npageRegister: 31\n"
                          "identifiers:\n  - {value: 0x11112220, mask: 0xfffffff0}\nregisters:\n";
        for (int r = 0; r < 200; ++r) {
            out.append("  - name: register").append(phyreg::decimal(static_cast<std::uint64_t>(r)));
            out.append("\n    place: '").append(phyreg::decimal(static_cast<std::uint64_t>(r / 32)));
            out.append(":").append(phyreg::decimal(static_cast<std::uint64_t>(r % 32))).append("'\n");
            out.append("    description: the register's own line\n    reset: 0x1140\n    fields:\n");
            for (int f = 0; f < 8; ++f) {
                const std::string bits = phyreg::decimal(static_cast<std::uint64_t>(2 * f + 1)) + "-" +
                                         phyreg::decimal(static_cast<std::uint64_t>(2 * f));
                out.append("      - {name: field").append(phyreg::decimal(static_cast<std::uint64_t>(f)));
                out.append(", bits: ").append(bits).append(", access: ").append(f % 2 ? "RO" : "RW");
                if (f % 4 == 0) out.append(", values: {off: 0, slow: 1, fast: 2, both: 3}");
                out.append(", description: what the field is}\n");
            }
        }
        return out;
    }();
    return file;
}

void ReadModelFile(benchmark::State& state) {
    for (auto _ : state) {
        phyreg::TextSource source(text(), "board.yaml");
        benchmark::DoNotOptimize(phyreg::readModel(source));
    }
}

// Every event of the text, and nothing made of them.
void ParseYamlAlone(benchmark::State& state) {
    const std::string& t = text();
    for (auto _ : state) {
        yaml_parser_t parser;
        yaml_parser_initialize(&parser);
        yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(t.data()), t.size());
        std::size_t events = 0;
        for (bool done = false; !done;) {
            yaml_event_t e;
            if (!yaml_parser_parse(&parser, &e)) break;
            done = e.type == YAML_STREAM_END_EVENT;
            yaml_event_delete(&e);
            ++events;
        }
        yaml_parser_delete(&parser);
        benchmark::DoNotOptimize(events);
    }
}

BENCHMARK(ReadModelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseYamlAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return ZovBench::runWithRatios(argc, argv, {{"200-register model vs YAML alone", "ReadModelFile", "ParseYamlAlone"}});
}
