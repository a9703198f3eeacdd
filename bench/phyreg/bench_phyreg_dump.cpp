// SPDX-License-Identifier: MIT
// The built phyreg decoding a 100 MB dump to /dev/null, as text and as
// JSON Lines, against a baseline that reads the same file and splits it
// into lines and words: the MB/s of each (MB=.../s) and the ratios of their
// times.  And the same dump decoded by a model read from a model file that
// describes the compiled family's registers by fields of its own (no
// compiled type), against the compiled family.
//
// The dump is made with a fixed seed: every place of the default map in
// turn, each place's words a shuffled run of all 65536, so no (place, word)
// pair comes again within 1.3 million lines.
//
//   bench_phyreg_dump [benchmark flags]     runs both
//   bench_phyreg_dump --write FILE MB       only writes a dump of MB megabytes
#include <phyreg/Model.h>
#include <phyreg/ModelFile.h>
#include <phyreg/Target.h>
#include "Ratio.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::size_t writeDump(const std::string& path, std::size_t megabytes) {
    const std::vector<phyreg::Target> places = phyreg::everyRegister(phyreg::builtin());
    std::mt19937 random(20261223);
    std::vector<std::string> texts;  // "0:17", "7.0x003c"
    for (const phyreg::Target& t : places) texts.push_back(t.place.text());
    std::vector<std::vector<std::uint16_t>> words(places.size(), std::vector<std::uint16_t>(65536));
    for (auto& w : words) {
        std::iota(w.begin(), w.end(), std::uint16_t{0});
        std::shuffle(w.begin(), w.end(), random);
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return 0;
    std::size_t written = 0;
    char line[64];
    for (std::size_t i = 0; written < megabytes * 1000 * 1000; ++i) {
        const std::size_t place = i % places.size();
        const int n = std::snprintf(line, sizeof line, "%s 0x%04x\n", texts[place].c_str(),
                                    static_cast<unsigned>(words[place][(i / places.size()) % 65536]));
        std::fwrite(line, 1, static_cast<std::size_t>(n), file);
        written += static_cast<std::size_t>(n);
    }
    std::fclose(file);
    return written;
}

// The compiled family as a model file of fields alone: its export without
// the compiled types, under another name.
std::string familyFile() {
    std::string out;
    const std::string exported = phyreg::modelFile(phyreg::builtin());
    std::size_t at = 0;
    for (std::size_t end; (end = exported.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string_view line(exported.data() + at, end - at);
        if (line.starts_with("    type: ")) continue;
        out.append(line.starts_with("name: ") ? "name: family" : std::string(line)).push_back('\n');
    }
    return out;
}

struct Dump {
    std::string path, model;
    std::size_t bytes = 0;

    Dump() {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir ? dir : "/tmp") + "/phyreg-bench-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path = pattern;
        bytes = writeDump(path, 100);
        model = path + ".yaml";
        std::FILE* file = std::fopen(model.c_str(), "w");
        if (file != nullptr) {
            const std::string text = familyFile();
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
    }
    ~Dump() {
        std::remove(path.c_str());
        std::remove(model.c_str());
    }
};

const Dump& dump() {
    static const Dump d;
    return d;
}

// The input's rate, shown as MB=.../s.
void rate(benchmark::State& state, const Dump& d) {
    const double megabytes = static_cast<double>(state.iterations()) * static_cast<double>(d.bytes) / 1e6;
    state.counters["MB"] = benchmark::Counter(megabytes, benchmark::Counter::kIsRate);
}

// phyreg [--json] [--model FILE] dump --format native FILE > /dev/null, in
// a process of its own.
void phyregDump(benchmark::State& state, bool json, bool model = false) {
    const Dump& d = dump();
    for (auto _ : state) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> argv{PHYREG_PATH, "dump", "--format", "native", d.path};
        if (json) argv.insert(argv.begin() + 1, "--json");
        if (model) argv.insert(argv.begin() + 1, {"--model", d.model});
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, PHYREG_PATH, &files, nullptr, pointers.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&files);
        if (status != 0) state.SkipWithError("phyreg dump failed");
    }
    rate(state, d);
}

void PhyregDump(benchmark::State& state) { phyregDump(state, false); }
void PhyregDumpJson(benchmark::State& state) { phyregDump(state, true); }
void PhyregDumpModelFile(benchmark::State& state) { phyregDump(state, false, true); }

// The same file read through a buffer of the same size and split into
// lines and blank-separated words.
void SplitLinesAndWords(benchmark::State& state) {
    const Dump& d = dump();
    std::vector<char> buffer(256 * 1024);
    for (auto _ : state) {
        const int fd = open(d.path.c_str(), O_RDONLY);
        std::size_t words = 0, kept = 0;
        for (ssize_t n; (n = read(fd, buffer.data() + kept, buffer.size() - kept)) > 0;) {
            const char* p = buffer.data();
            const char* end = p + kept + static_cast<std::size_t>(n);
            for (const char* nl; (nl = static_cast<const char*>(std::memchr(p, '\n', end - p))); p = nl + 1) {
                for (const char* c = p; c < nl; ++c) words += (*c == ' ') && c + 1 < nl && c[1] != ' ';
                ++words;
            }
            kept = static_cast<std::size_t>(end - p);
            std::memmove(buffer.data(), p, kept);
        }
        close(fd);
        benchmark::DoNotOptimize(words);
    }
    rate(state, d);
}

BENCHMARK(PhyregDump)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PhyregDumpJson)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PhyregDumpModelFile)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SplitLinesAndWords)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write") {
        const std::size_t bytes = writeDump(argv[2], std::strtoull(argv[3], nullptr, 10));
        std::printf("%zu bytes written to %s\n", bytes, argv[2]);
        return bytes > 0 ? 0 : 1;
    }
    return ZovBench::runWithRatios(argc, argv,
                                   {{"phyreg dump vs split", "PhyregDump", "SplitLinesAndWords"},
                                    {"phyreg dump --json vs text", "PhyregDumpJson", "PhyregDump"},
                                    {"model file vs compiled family", "PhyregDumpModelFile", "PhyregDump"}});
}
