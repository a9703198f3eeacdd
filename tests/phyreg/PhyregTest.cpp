// SPDX-License-Identifier: MIT
// The phyreg tool as a person runs it: each row an invocation with its
// standard input, and its exact standard output, standard error and exit
// status; then the --json documents read back.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct Result {
    std::string out, err;
    int status;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of a run: the test's own, but no model folders of the
// machine's user (the folders a case searches it gives itself), and
// `extra` ("NAME=VALUE") in place of what the test's has of those names
// (a package build sets SOURCE_DATE_EPOCH, for one).
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> all;
    auto set = [&](std::string_view v) {
        const std::string_view name = v.substr(0, v.find('=') + 1);
        return name == "PHYREG_MODELS=" || name == "XDG_CONFIG_HOME=" ||
               std::any_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.starts_with(name); });
    };
    for (char** e = environ; *e != nullptr; ++e) {
        if (!set(*e)) all.emplace_back(*e);
    }
    all.emplace_back("XDG_CONFIG_HOME=/nonexistent/phyreg-tests");
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// Runs the program argv[0] with `input` on its standard input.
Result spawn(std::vector<std::string> argv, const std::string& input, const std::vector<std::string>& env = {}) {
    char dir[] = "/tmp/phyreg-test-XXXXXX";
    if (mkdtemp(dir) == nullptr) return {"", "mkdtemp failed", -1};
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    std::ofstream(in) << input;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    std::vector<std::string> environment = environmentWith(env);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    bool killed = false;
    if (posix_spawn(&pid, argv[0].c_str(), &files, nullptr, pointers.data(), envp.data()) == 0) {
        // A run that would not end fails, a minute on, rather than hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                killed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    Result run{slurp(out), slurp(err) + (killed ? "(killed: still running after 60 s)\n" : ""), status};
    for (const std::string& f : {in, out, err}) std::remove(f.c_str());
    rmdir(dir);
    return run;
}

// Runs the built tool with `args`.
Result phyreg(const std::vector<std::string>& args, const std::string& input = "",
              const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv{PHYREG_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return spawn(argv, input, env);
}

const std::string samples = PHYREG_SAMPLES, examples = PHYREG_EXAMPLES;

// `text` with each mark replaced by what it stands for.
std::string substituted(std::string text, const std::vector<std::pair<std::string, std::string>>& marks) {
    for (const auto& [mark, folder] : marks) {
        for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += folder.size()) {
            text.replace(at, mark.size(), folder);
        }
    }
    return text;
}

// `text` with @SAMPLES@ and @EXAMPLES@ standing for those folders, and
// @SAMPLES_BLANK@ for as many spaces as the first's path is long (a table's
// column as wide as a sample's path).
std::string S(std::string text) {
    return substituted(std::move(text), {{"@SAMPLES@", samples},
                                         {"@EXAMPLES@", examples},
                                         {"@SAMPLES_BLANK@", std::string(samples.size(), ' ')}});
}

const std::string c22 = "Value('ZovIvidov::Clause22Address', ** {'page': 2, 'offset': 19})";
const std::string led = "Value('ZovIvidov::LedSetting', ** {})";

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
    std::vector<std::string> env = {};  // NAME=VALUE besides the test's own
};

// Test names and failure reports name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

#include "Cases.inc"
#include "DeviceCases.inc"
#include "ModelCases.inc"
#include "StandardCases.inc"

class Invocation : public testing::TestWithParam<Case> {};

// With PHYREG_CASES_OUT=DIR, what a case that fails printed is also left
// in DIR/NAME.out, .err and .status, for tests/phyreg/update_cases.py to
// put into the tables once each difference has been read through.
void keepRun(const Case& c, const Result& run) {
    const char* dir = std::getenv("PHYREG_CASES_OUT");
    if (dir == nullptr || (run.out == c.out && run.err == c.err && run.status == c.status)) return;
    const std::string base = std::string(dir) + "/" + c.name;
    std::ofstream(base + ".out") << run.out;
    std::ofstream(base + ".err") << run.err;
    std::ofstream(base + ".status") << run.status;
}

TEST_P(Invocation, ExactOutputErrorAndStatus) {
    const Case& c = GetParam();
    std::vector<std::string> env;
    for (const std::string& e : c.env) env.push_back(S(e));
    const Result run = phyreg(c.args, c.input, env);
    keepRun(c, run);
    const char* meant = "if the change is meant: PHYREG_CASES_OUT=DIR build/default/tests/phyreg/phyreg_tests, "
                        "then tests/phyreg/update_cases.py DIR, and read the diff through";
    EXPECT_EQ(run.out, c.out) << meant;
    EXPECT_EQ(run.err, c.err) << meant;
    EXPECT_EQ(run.status, c.status) << meant;
}

auto caseName = [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Phyreg, Invocation, testing::ValuesIn(cases), caseName);
INSTANTIATE_TEST_SUITE_P(PhyregDevice, Invocation, testing::ValuesIn(deviceCases), caseName);
INSTANTIATE_TEST_SUITE_P(PhyregModel, Invocation, testing::ValuesIn(modelCases), caseName);
INSTANTIATE_TEST_SUITE_P(PhyregStandard, Invocation, testing::ValuesIn(standardCases), caseName);

// One value of a --json document, found by JSON pointer.
struct JsonCase {
    std::vector<std::string> args;
    std::string input;
    std::string pointer;
    nlohmann::json expected;
};

#include "JsonCases.inc"

TEST(PhyregJson, DocumentsReadBack) {
    for (const JsonCase& c : jsonCases) {
        std::vector<std::string> args{"--json"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(testing::PrintToString(args) + " " + c.pointer);
        const Result run = phyreg(args, c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        nlohmann::json document;
        ASSERT_NO_THROW(document = nlohmann::json::parse(run.out));  // exactly one document, nothing else
        ASSERT_TRUE(document.contains(nlohmann::json::json_pointer(c.pointer)));
        EXPECT_EQ(document.at(nlohmann::json::json_pointer(c.pointer)), c.expected);
    }
}

// dump and diff write JSON Lines: each line one object, as each register
// is read; --pretty indents each object instead.
// The types list holds every row of Types.def, each once, and a register
// of Clause 22 carries its IEEE name.
TEST(PhyregJson, TypesAreTheRowsOfTypesDef) {
    std::multiset<std::string> rows;
#define ZOV_TYPE(scope, name, unit, kind, entry) rows.insert(#scope "::" #name);
#include <ZovIvidov/Types.def>
    const Result run = phyreg({"--json", "types"}, "");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json document = nlohmann::json::parse(run.out);
    std::multiset<std::string> listed;
    for (const nlohmann::json& type : document.at("types")) {
        listed.insert(type.at("name").get<std::string>());
        if (type.at("name") == "ZovIvidov::CopperControl") {
            EXPECT_EQ(type.at("ieee"), "BMCR");
        }
    }
    EXPECT_EQ(listed, rows);
}

TEST(PhyregJson, LinesCompactOrIndented) {
    const std::string dump = "0:17 0x8c00\n0:17\n0:1 0x20\n";
    const Result lines = phyreg({"-j", "dump", "--format", "native"}, dump);
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.err, "phyreg: standard input: line 2: expected PAGE:OFFSET WORD or DEV.REG WORD: 0:17\n");
    std::istringstream in(lines.out);
    std::vector<nlohmann::json> objects;
    for (std::string line; std::getline(in, line);) objects.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].at("line"), 3);
    EXPECT_EQ(objects[1].at("register").at("entry"), "copperStatus");

    const Result pretty = phyreg({"-p", "dump", "--format", "native"}, dump);
    EXPECT_EQ(pretty.out.substr(0, 15), "{\n  \"line\": 1,\n");
    EXPECT_EQ(nlohmann::json::parse(pretty.out.substr(0, pretty.out.find("\n}\n") + 2)), objects[0]);
}

// Help and version however they are asked for; with --json as one string.
TEST(PhyregConventions, HelpAndVersionSpelledAnyWay) {
    const std::string help = phyreg({"--help"}).out;
    EXPECT_EQ(phyreg({"-h"}).out, help);
    EXPECT_EQ(phyreg({"help"}).out, help);
    EXPECT_EQ(nlohmann::json::parse(phyreg({"--json", "help"}).out).at("help"), help.substr(0, help.size() - 1));
    EXPECT_EQ(phyreg({"set", "--help"}).out, phyreg({"help", "set"}).out);
    EXPECT_EQ(phyreg({"--version"}).out, phyreg({"-V"}).out);
}

// A write that fails is reported once, with status 1, whatever printed.
TEST(PhyregStreams, FailedWriteReported) {
    for (const char* args : {"types", "--help", "dump --format native"}) {
        SCOPED_TRACE(args);
        const Result run = spawn({"/bin/sh", "-c", std::string(PHYREG_PATH) + " " + args + " >/dev/full"}, "0:1 1\n");
        EXPECT_EQ(run.err, "phyreg: standard output: No space left on device\n");
        EXPECT_EQ(run.status, 1);
    }
}

// A closed pipe ends the tool quietly, as it ends cat: by SIGPIPE, also
// when the signal was ignored.
TEST(PhyregStreams, ClosedPipeEndsQuietly) {
    std::string dump;
    for (int i = 0; i < 100000; ++i) dump += "0:17 0x8c00\n";
    const std::string lines = std::string(PHYREG_PATH) + " dump --format native | head -n 1";
    for (const std::string& prefix : {std::string(), std::string("trap '' PIPE; ")}) {
        SCOPED_TRACE(prefix);
        const Result run = spawn({"/bin/bash", "-c", prefix + lines + "; echo \"${PIPESTATUS[0]}\""}, dump);
        EXPECT_EQ(run.out, "line     1\n141\n");
        EXPECT_EQ(run.err, "");
    }
}

// dump prints each register as soon as its line is read: the first block
// is out while standard input is still open.
TEST(PhyregStreams, DumpPrintsAsItReads) {
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], 0);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, in[1]);
    posix_spawn_file_actions_addclose(&files, out[0]);
    std::vector<std::string> argv{PHYREG_PATH, "dump", "--format", "native"};
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PHYREG_PATH, &files, nullptr, pointers.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    close(in[0]);
    close(out[1]);
    ASSERT_EQ(write(in[1], "0:1 0x796d\n", 11), 11);
    std::string first;
    pollfd ready{out[0], POLLIN, 0};
    while (first.find("jabberLh") == std::string::npos && poll(&ready, 1, 20000) == 1) {
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        first.append(buffer, static_cast<std::size_t>(n));
    }
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_EQ(first.substr(0, 20), "line     1\naddress  ");
    EXPECT_NE(first.find("jabberLh"), std::string::npos);
}

// The peak memory of dump does not grow with the dump: ten times the lines
// take about the same.  Not under a sanitizer, whose quarantine keeps what
// is freed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PHYREG_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PHYREG_SANITIZED 1
#endif
#endif
TEST(PhyregStreams, DumpMemoryStaysFlat) {
#ifdef PHYREG_SANITIZED
    GTEST_SKIP() << "a sanitizer's quarantine holds freed memory";
#endif
    auto peak = [](const std::string& args, std::size_t lines) {
        const std::string run = "yes '0:17 0x8c00' | head -n " + std::to_string(lines) + " | " + PHYREG_PATH + " " +
                                args + " >/dev/null";
        const pid_t pid = fork();
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", run.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        EXPECT_EQ(status, 0);
        return usage.ru_maxrss;  // kB, of the largest child: the tool
    };
    for (const std::string args : {"dump --format native", "dump -j --format native"}) {
        SCOPED_TRACE(args);
        const long small = peak(args, 20000), large = peak(args, 200000);
        EXPECT_LT(large, small + 2048);
        EXPECT_LT(large, 64 * 1024);
    }
}

// Without the introspection definitions no type has attributes: the tool
// says so rather than print empty tables.
TEST(PhyregEnvironment, IntrospectionInactive) {
    const Result run = spawn({"/usr/bin/env", "QIM_INTROSPECTION=0", PHYREG_PATH, "map"}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "phyreg: the framework's introspection is inactive (QIM_INTROSPECTION=0): no type has attributes\n");
    EXPECT_EQ(run.status, 1);
}

// The kernel's path on this machine's own interfaces, none of which answers
// MII requests: a missing interface, lo's driver without MII access, and
// an unprivileged user, whom the kernel refuses before it looks any further.
bool mayAdministerNetworks() {
    std::istringstream status(slurp("/proc/self/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("CapEff:")) return std::stoull(line.substr(7), nullptr, 16) >> 12 & 1;  // CAP_NET_ADMIN
    }
    return false;
}

TEST(PhyregKernelPath, ThisMachinesInterfaces) {
    const std::string denied = "phyreg: lo: MII register access needs CAP_NET_ADMIN (Operation not permitted)\n";
    const std::string missing = "phyreg: phyreg-none0: no such network interface\n";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"read", "lo", "BMSR"},
                                                {"write", "lo/1", "BMCR", "restartAneg=1"},
                                                {"snapshot", "lo"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Result run = phyreg(args);
        EXPECT_EQ(run.out, args[0] == "write" ? "nothing written\n" : "");  // a write says so
        EXPECT_EQ(run.status, 1);
        if (!mayAdministerNetworks()) {
            EXPECT_EQ(run.err, denied);
            continue;
        }
        const std::string request = args[1] == "lo" ? "SIOCGMIIPHY" : "SIOCGMIIREG";
        EXPECT_EQ(run.err,
                  "phyreg: lo: the interface's driver has no MII access (" + request + ": Operation not supported)\n");
    }
    EXPECT_EQ(phyreg({"read", "phyreg-none0"}).err, missing);
    if (geteuid() != 0) GTEST_SKIP() << "not root: no privilege to give up";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to give up privileges with";
    // Root without CAP_NET_ADMIN, and uid 65534 when the build is readable to
    // that user (a checkout under /root is not).
    std::vector<std::vector<std::string>> unprivileged = {{"/usr/bin/setpriv", "--bounding-set=-net_admin"}};
    const std::vector<std::string> nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> version = nobody;
    version.insert(version.end(), {PHYREG_PATH, "--version"});
    if (spawn(version, "").status == 0) unprivileged.push_back(nobody);
    for (const std::vector<std::string>& as : unprivileged) {
        SCOPED_TRACE(testing::PrintToString(as));
        auto run = [&as](const std::string& device) {
            std::vector<std::string> argv = as;
            argv.insert(argv.end(), {PHYREG_PATH, "read", device, "BMSR"});
            return spawn(argv, "");
        };
        const Result user = run("lo");
        EXPECT_EQ(user.err, denied);
        EXPECT_EQ(user.status, 1);
        EXPECT_EQ(run("phyreg-none0").err, missing);
    }
}

// diff's statuses are diff(1)'s: output that cannot be written is trouble
// (2), not a difference (1).
TEST(PhyregDiff, OutputThatCannotBeWrittenIsTrouble) {
    const Result full = spawn({"/bin/sh", "-c", std::string(PHYREG_PATH) + " diff " + samples + "/port0.dump " + samples +
                                                    "/port0-later.dump >/dev/full"},
                              "");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "phyreg: standard output: No space left on device\n");
    const Result dump = spawn({"/bin/sh", "-c", std::string(PHYREG_PATH) + " dump " + samples + "/port0.dump >/dev/full"}, "");
    EXPECT_EQ(dump.status, 1);
}

// A file's name that the user gave is shown whole however long it is, and
// escaped: in diff's lines, a dump's and a model file's messages, the
// models listing, the file id names for a model's claim, a file: device's
// refusals and a snapshot's header.  The folder here is over 100 bytes and
// ends in an escape sequence.
TEST(PhyregFileNames, ShownWholeAndEscaped) {
    char base[] = "/tmp/phyreg-names-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string tail = "a folder named at such length that a cut at sixty bytes would take its end \x1b[7m";
    const std::string folder = std::string(base) + "/" + tail;
    const std::string shown = std::string(base) + "/" + tail.substr(0, tail.size() - 4) + "\\x1b[7m";
    ASSERT_GT(folder.size(), 100u);
    std::filesystem::create_directories(folder + "/models");
    for (const char* file : {"port0.dump", "port0-later.dump", "identity.dump", "no-phy.dump", "bad/typo.yaml",
                             "models/board.yaml"}) {
        std::filesystem::copy_file(samples + "/" + file, folder + "/" + std::filesystem::path(file).filename().string());
    }
    std::filesystem::rename(folder + "/board.yaml", folder + "/models/board.yaml");
    std::ofstream(folder + "/refused.dump") << "0:17 0x8c00\n0:17\n";
    std::ofstream(folder + "/read-only.dump") << "0:1 0x796d\n";
    std::filesystem::permissions(folder + "/read-only.dump", std::filesystem::perms::owner_read);
    // @NAMED@ the folder as given, @SHOWN@ as shown and @BLANK@ as many
    // spaces as that is long (the models table's column of files).
    const std::vector<std::pair<std::string, std::string>> marks = {
        {"@NAMED@", folder}, {"@SHOWN@", shown}, {"@BLANK@", std::string(shown.size(), ' ')}};
    const Case table[] = {
        {"Diff",
         {"diff", "@NAMED@/port0.dump", "@NAMED@/port0-later.dump"},
         "",
         "0:17 CopperStatus1 speed 'copperSpeed1000m' -> 'copperSpeed100m'\n"
         "0:22 - only in @SHOWN@/port0-later.dump 0x0000\n"
         "2:19 MacStatus only in @SHOWN@/port0.dump 0x0000\n",
         "",
         1},
        {"DumpMissing", {"dump", "@NAMED@/missing.dump"}, "", "", "phyreg: @SHOWN@/missing.dump: No such file or directory\n", 1},
        {"DumpRefusedLine",
         {"diff", "--format", "native", "@NAMED@/refused.dump", "@NAMED@/port0.dump"},
         "",
         "",
         "phyreg: @SHOWN@/refused.dump: line 2: expected PAGE:OFFSET WORD or DEV.REG WORD: 0:17\n",
         2},
        {"ModelFaults",
         {"--model", "@NAMED@/typo.yaml", "map"},
         "",
         "",
         "phyreg: @SHOWN@/typo.yaml:9:5: feilds: did you mean fields?\n"
         "phyreg: @SHOWN@/typo.yaml:12:12: registers eeeAdvertisement and eeeCapability are both at 7.0x003c (line 8)\n"
         "phyreg: @SHOWN@/typo.yaml:14:32: bits 17-16 are outside the 16-bit word (15-0)\n"
         "phyreg: @SHOWN@/typo.yaml: 3 faults; the model is not used\n",
         2},
        {"ModelsListed",
         {"models"},
         "",
         "name       from@BLANK@                identifiers            registers  shadowed\n"
         "builtin    built in@BLANK@            -                      94         -\n"
         "ieee802.3  built in@BLANK@            -                      81         -\n"
         "board      @SHOWN@/models/board.yaml  0x12345670/0xfffffff0  94         -\n",
         "",
         0,
         {"PHYREG_MODELS=@NAMED@/models"}},
        {"ClaimedBy",
         {"id", "file:@NAMED@/identity.dump"},
         "",
         "identifier    0x12345678\n"
         "oui           0x048d15\n"
         "model number  39\n"
         "revision      8\n"
         "model         board (claims 0x12345670/0xfffffff0: @SHOWN@/models/board.yaml)\n",
         "",
         0,
         {"PHYREG_MODELS=@NAMED@/models"}},
        {"NoPhy",
         {"snapshot", "file:@NAMED@/no-phy.dump"},
         "",
         "",
         "phyreg: no PHY answers at file:@SHOWN@/no-phy.dump address 0 (identifier 0xffffffff)\n",
         1},
        {"ReadOnly",
         {"write", "--save", "file:@NAMED@/read-only.dump", "0:1=0"},
         "",
         "",
         "phyreg: @SHOWN@/read-only.dump: the file is read-only; not saved\n",
         1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args, env;
        for (const std::string& a : c.args) args.push_back(substituted(a, marks));
        for (const std::string& e : c.env) env.push_back(substituted(e, marks));
        const Result run = phyreg(args, c.input, env);
        EXPECT_EQ(run.out, substituted(c.out, marks));
        EXPECT_EQ(run.err, substituted(c.err, marks));
        EXPECT_EQ(run.status, c.status);
    }
    const Result snapshot = phyreg({"snapshot", "file:" + folder + "/identity.dump"}, "", {"SOURCE_DATE_EPOCH=1766448000"});
    EXPECT_EQ(snapshot.out.substr(0, snapshot.out.find('\n')),
              "# phyreg snapshot of file:" + shown + "/identity.dump, PHY address 0, 2025-12-23T00:00:00Z, identifier 0x12345678");
    std::filesystem::remove_all(base);
}

// A snapshot of a PHY that lacks registers has every one it could read and
// a comment for each it could not; the status says it is partial.  A NAME
// adds its places to the map's.
TEST(PhyregSnapshot, PartialWithACommentForEachRegisterNotRead) {
    const Result r = spawn({"/usr/bin/env", "SOURCE_DATE_EPOCH=1766448000", PHYREG_PATH, "snapshot", "--format", "mdio",
                            "file:-", "0:2-3", "7.60"},
                           "0x0001: 0x796d\n0x0002: 0x1234\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.substr(0, r.out.find("# 0:4")),
              "# phyreg snapshot of file:-, PHY address 0, 2025-12-23T00:00:00Z\n"
              "# 0:0 not read: standard input: the dump holds no register at 0:0\n"
              "0:1 0x796d  # copperStatus\n"
              "0:2 0x1234  # phyIdentifier1\n"
              "# 0:3 not read: standard input: the dump holds no register at 0:3\n");
    EXPECT_TRUE(r.out.ends_with("# 6:27 not read: standard input: the dump holds no register at 6:27\n"
                                "# 7.0x003c not read: standard input: the dump holds no register at 7.0x003c\n"))
        << r.out;
    EXPECT_NE(r.err.find("phyreg: standard input: the dump holds no register at 2:19\n"), std::string::npos);
    EXPECT_EQ(phyreg({"dump"}, r.out).status, 0);  // and a dump that reads back
}

// Saves of one file are taken in turn: four tools that each change their
// own register of one dump, again and again at once, lose no change.
TEST(PhyregSave, SavesAtOnceLoseNothing) {
    char folder[] = "/tmp/phyreg-saves-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/port.dump";
    std::ofstream(path) << "# four registers, one for each\n0:4 0\n0:7 0\n0:9 0\n0:16 0  # the last\n";
    constexpr int rounds = 10;
    constexpr int offsets[] = {4, 7, 9, 16};  // registers software writes
    std::vector<std::thread> tools;
    std::vector<int> failed(4, 0);
    for (int i = 0; i < 4; ++i) {
        tools.emplace_back([&, i] {
            for (int n = 1; n <= rounds; ++n) {
                const Result r = phyreg({"write", "--save", "file:" + path, "0:" + std::to_string(offsets[i]) + "=" + std::to_string(n)});
                if (r.status != 0) ++failed[static_cast<std::size_t>(i)];
            }
        });
    }
    for (std::thread& t : tools) t.join();
    EXPECT_EQ(failed, std::vector<int>(4, 0));
    EXPECT_EQ(slurp(path), "# four registers, one for each\n0:4 0x000a\n0:7 0x000a\n0:9 0x000a\n0:16 0x000a  # the last\n");
    std::remove(path.c_str());
    rmdir(folder);
}

// What a save leaves beside FILE: the names of `folder` other than FILE,
// each checked to be one of a save's own ("FILE.phyreg-" and twelve
// lowercase hex digits); anything else is a failure.
std::vector<std::string> leftoversOf(const std::string& folder, const std::string& file) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (name == file) continue;
        const std::string digits = name.substr(std::min(name.size(), file.size() + 8));
        EXPECT_TRUE(name.starts_with(file + ".phyreg-") && digits.size() == 12 &&
                    digits.find_first_not_of("0123456789abcdef") == std::string::npos)
            << name;
        left.push_back(name);
    }
    return left;
}

// A save killed with SIGKILL at any moment leaves the dump as it was or as
// saved, and at most the new file of that one save beside it: each save
// removes what killed ones left.  The kills fall anywhere in a run of the
// tool, as long as one takes here to run to its end.
TEST(PhyregSave, AKilledSaveLeavesTheDumpWholeAndNoMoreThanItsOwnFile) {
    char folder[] = "/tmp/phyreg-kills-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/port.dump";
    auto content = [](int n) {
        char word[8];
        std::snprintf(word, sizeof word, "0x%04x", n);
        return std::string("# one register\n0:4 ") + word + "  # written\n";
    };
    std::ofstream(path) << content(0);
    std::vector<std::string> environment = environmentWith({});
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // Starts a save of `n` into the dump; killed after `delay` unless negative.
    auto save = [&](int n, std::chrono::microseconds delay) {
        std::vector<std::string> argv{PHYREG_PATH, "write", "--save", "file:" + path, "0:4=" + std::to_string(n)};
        std::vector<char*> pointers;
        for (std::string& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, PHYREG_PATH, &files, nullptr, pointers.data(), envp.data()) != 0) return -1;
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    // How long a whole save takes here, the slowest of three: the span the kills fall in.
    std::chrono::microseconds whole{1000};
    for (int n = 1; n <= 3; ++n) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(save(n, std::chrono::microseconds(-1)), 0);
        whole = std::max(whole, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    // 300 rounds, fewer where a run is slow (a sanitizer's build), to stay
    // within a few seconds.
    const long span = static_cast<long>(whole.count());
    const int rounds = static_cast<int>(std::clamp(3000000 / span, 50L, 300L));
    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> moment(0, span);
    int saved = 3, unchanged = 0, changed = 0, leftBehind = 0;
    std::vector<std::string> before;  // what the round before left
    for (int n = 4; n < 4 + rounds; ++n) {
        SCOPED_TRACE("round " + std::to_string(n));
        save(n, std::chrono::microseconds(moment(random)));
        const std::string now = slurp(path);
        EXPECT_TRUE(now == content(saved) || now == content(n)) << now;
        std::vector<std::string> left = leftoversOf(folder, "port.dump");
        EXPECT_LE(left.size(), 1u);
        if (now == content(n)) saved = n;
        ++(now == content(n) ? changed : unchanged);
        if (!left.empty() && left != before) ++leftBehind;
        before = std::move(left);
        if (HasFailure()) break;
    }
    std::printf("%d rounds, each killed within %ld us: %d left the dump as it was, %d saved, %d left a file\n",
                rounds, span, unchanged, changed, leftBehind);
    // A save run to its end leaves the file alone.
    EXPECT_EQ(save(9999, std::chrono::microseconds(-1)), 0);
    EXPECT_EQ(slurp(path), content(9999));
    EXPECT_EQ(leftoversOf(folder, "port.dump"), std::vector<std::string>{});
    posix_spawn_file_actions_destroy(&files);
    std::filesystem::remove_all(folder);
}

// A snapshot is a dump: dump reads the same words from it, and as a file:
// device it reads as the PHY it was taken from.
TEST(PhyregSnapshot, ReadBackByDumpAndAsADevice) {
    const std::string device = "file:" + examples + "/port1.dump";
    const Result snapshot =
        spawn({"/usr/bin/env", "SOURCE_DATE_EPOCH=1766448000", PHYREG_PATH, "snapshot", device}, "");
    ASSERT_EQ(snapshot.status, 0) << snapshot.err;
    EXPECT_EQ(snapshot.err, "");
    EXPECT_EQ(snapshot.out.substr(0, snapshot.out.find('\n')),
              "# phyreg snapshot of " + device + ", PHY address 0, 2025-12-23T00:00:00Z, identifier 0x12345678");
    auto words = [](const std::string& jsonLines) {
        std::vector<std::pair<std::string, nlohmann::json>> found;
        std::istringstream in(jsonLines);
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json object = nlohmann::json::parse(line).at("register");
            found.emplace_back(object.at("address").dump(), object.at("word"));
        }
        return found;
    };
    const Result again = phyreg({"-j", "dump", "--format", "native"}, snapshot.out);
    const Result original = phyreg({"-j", "dump", "--format", "native", examples + "/port1.dump"});
    // The map's registers and the identifier's; the Clause 45 register of
    // the dump is read whole only with --cl45, and registers 13 and 14
    // only when named.
    std::vector<std::pair<std::string, nlohmann::json>> expected = words(original.out);
    ASSERT_EQ(expected.back().first, R"({"device":7,"register":60})");
    expected.pop_back();
    std::erase_if(expected, [](const auto& w) {
        return w.first == R"({"offset":13,"page":0})" || w.first == R"({"offset":14,"page":0})";
    });
    EXPECT_EQ(words(again.out), expected);
    EXPECT_EQ(words(again.out).size(), 25u);
    EXPECT_EQ(phyreg({"read", "file:-"}, snapshot.out).out, phyreg({"read", device}).out);

    const Result wrong = spawn({"/usr/bin/env", "SOURCE_DATE_EPOCH=yesterday", PHYREG_PATH, "snapshot", device}, "");
    EXPECT_EQ(wrong.err, "phyreg: SOURCE_DATE_EPOCH is not a number of seconds: yesterday\n");
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.status, 1);
}

// The entries of a section of --help ("commands:", "options:"): each line
// "  NAME  SUMMARY", the columns two or more blanks apart, a summary going
// on in lines blank up to its column.
std::vector<std::pair<std::string, std::string>> helpEntries(const std::string& help, const std::string& section) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::istringstream in(help.substr(help.find("\n" + section + "\n") + section.size() + 2));
    std::size_t column = 0;
    for (std::string line; std::getline(in, line) && !line.empty();) {
        if (column != 0 && line.find_first_not_of(' ') == column) {
            entries.back().second.append(" ").append(line.substr(column));
            continue;
        }
        const std::size_t name = line.find_first_not_of(' '), gap = line.find("  ", name);
        column = line.find_first_not_of(' ', gap);
        entries.emplace_back(line.substr(name, gap - name), line.substr(column));
    }
    return entries;
}

// Every line of the help, the tool's and each command's, fits 80 columns
// (characters, not bytes).
TEST(PhyregHelp, EveryLineWithin80Columns) {
    const std::string help = phyreg({"--help"}).out;
    std::vector<std::pair<std::string, std::string>> texts = {{"--help", help}};
    for (const auto& [command, summary] : helpEntries(help, "commands:")) {
        const std::string name = command.substr(0, command.find(' '));
        texts.emplace_back("help " + name, phyreg({"help", name}).out);
    }
    ASSERT_GT(texts.size(), 10u);
    for (const auto& [asked, text] : texts) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const auto columns = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xc0) != 0x80; });
            EXPECT_LE(columns, 80) << asked << ": " << line;
        }
    }
}

// The tagged paragraphs of a man page section (".SH COMMANDS"): the tag
// and the line after it, roff's font changes and escapes removed.
std::vector<std::pair<std::string, std::string>> manEntries(const std::string& page, const std::string& section) {
    auto plain = [](std::string text) {
        for (const char* roff : {"\\fB", "\\fI", "\\fR"}) {
            for (std::size_t at; (at = text.find(roff)) != std::string::npos;) text.erase(at, 3);
        }
        for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
        return text;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    std::istringstream in(page.substr(page.find(".SH " + section + "\n") + section.size() + 5));
    for (std::string line, tag, summary; std::getline(in, line) && !line.starts_with(".SH");) {
        if (line != ".TP" || !std::getline(in, tag) || !std::getline(in, summary)) continue;
        entries.emplace_back(plain(tag), plain(summary));
    }
    return entries;
}

// The man page is made from the table --help is made from: the same
// commands with the same arguments and summaries, the same options.
// The compiled family written as a model file and given back decodes every
// sample dump as the compiled family does, byte for byte, as text and JSON.
TEST(PhyregModels, TheExportDecodesAsTheCompiledFamily) {
    char dir[] = "/tmp/phyreg-export-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/builtin.yaml";
    const Result exported = phyreg({"export"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::ofstream(file) << exported.out;
    for (const std::string& dump : {std::string("port0.dump"), std::string("identity.dump"), std::string("partial.dump"), std::string("port0-later.dump")}) {
        for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"-j"}, {"-p"}}) {
            SCOPED_TRACE(dump + (options.empty() ? "" : " " + options.front()));
            std::vector<std::string> compiled = options, byFile = options;
            for (std::vector<std::string>* args : {&compiled, &byFile}) {
                args->insert(args->end(), {"dump", samples + "/" + dump});
            }
            byFile.insert(byFile.begin(), {"--model", file});
            const Result a = phyreg(compiled), b = phyreg(byFile);
            EXPECT_EQ(a.out, b.out);
            EXPECT_EQ(a.err, b.err);
            EXPECT_EQ(a.status, b.status);
        }
    }
    const Result again = phyreg({"export", file});
    EXPECT_EQ(again.out, exported.out);  // read back, written the same
    std::remove(file.c_str());
    rmdir(dir);
}

// watch by the model its dump's identifier chooses: the first reading
// whole, then nothing for a PHY whose words stay as they are.
TEST(PhyregModels, WatchByTheModelOfTheIdentifier) {
    const Result run = phyreg({"watch", "file:" + samples + "/identity.dump", "macFifo", "7.60", "--count", "2",
                               "--interval", "0"},
                              "", {"PHYREG_MODELS=" + samples + "/models"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string untimed;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) untimed.append(line.substr(line.find(' ') + 1)).append("\n");
    EXPECT_EQ(untimed, "2:19 macFifo 0x0084 underflow=1 idle='deleted'\n7.0x003c eeeAdvertisement 0x0006 eee1000T=1 "
                       "eee100TX=1\n");
}

TEST(PhyregManPage, SameCommandsAndOptionsAsHelp) {
    const std::string help = phyreg({"--help"}).out, page = slurp(PHYREG_MAN_PAGE);
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(manEntries(page, "COMMANDS"), helpEntries(help, "commands:"));
    EXPECT_EQ(manEntries(page, "OPTIONS"), helpEntries(help, "options:"));
    // Both lists were found, first to last: the first and the last entry
    // of each are there (no count to keep up to date).
    const auto commands = helpEntries(help, "commands:"), options = helpEntries(help, "options:");
    ASSERT_FALSE(commands.empty());
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(commands.front().first.substr(0, 5), "types");
    EXPECT_EQ(commands.back().first.substr(0, 4), "help");
    EXPECT_NE(options.front().first.find("--help"), std::string::npos);
}

// The page's date is its version's in CHANGELOG.md, not the day it was made.
TEST(PhyregManPage, DatedAsTheVersionsChangelogEntry) {
    const std::string page = slurp(PHYREG_MAN_PAGE), version = phyreg({"--version"}).out;
    ASSERT_TRUE(version.starts_with("phyreg ")) << version;
    const std::string number = version.substr(7, version.size() - 8);
    const std::string th = page.substr(0, page.find('\n'));
    const std::string date = th.substr(13, th.find(' ', 13) - 13);
    EXPECT_EQ(th, ".TH PHYREG 1 " + date + " \"phyreg " + number + "\" \"User Commands\"");
    EXPECT_NE(slurp(std::string(PHYREG_SOURCE_DIR) + "/CHANGELOG.md").find("\n## " + number + " \u2014 " + date + "\n"),
              std::string::npos)
        << th;
}

// Each line of the page's examples is one the tool takes: its command and
// every option known, each option one the command takes (asked for its
// help on the same line, the command answers with its usage).
TEST(PhyregManPage, ExamplesAreCommandLinesTheToolTakes) {
    std::istringstream page(slurp(PHYREG_MAN_PAGE));
    std::string line;
    while (std::getline(page, line) && line != ".SH EXAMPLES") {}
    int lines = 0;
    for (bool example = false; std::getline(page, line) && !line.starts_with(".SH");) {
        if (line == ".EX" || line == ".EE") example = line == ".EX";
        if (!example || line == ".EX") continue;
        SCOPED_TRACE(line);
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
        std::istringstream words(line.substr(0, line.find(" >")));
        std::vector<std::string> args{std::istream_iterator<std::string>(words), {}};
        ASSERT_EQ(args.at(0), "phyreg");
        args.erase(args.begin());
        args.emplace_back("--help");
        const Result run = phyreg(args);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.starts_with("usage: phyreg [OPTION...] ")) << run.out;
        ++lines;
    }
    EXPECT_GE(lines, 10);
}

// The overview at the top of --help (and of the man page) names every
// command of the table where it says what the command does, in parentheses
// ("decodes and compares register dumps (dump, diff)"); help explains the
// others.  A word of the prose ("fields", "map") does not count.
TEST(PhyregHelp, OverviewNamesEveryCommand) {
    const std::string help = phyreg({"--help"}).out;
    const std::string overview = help.substr(0, help.find("\nusage:"));
    std::set<std::string> named;
    if (overview.find(" help explains") != std::string::npos) named.insert("help");
    for (std::size_t open = overview.find('('); open != std::string::npos; open = overview.find('(', open + 1)) {
        std::string group = overview.substr(open + 1, overview.find(')', open) - open - 1);
        for (char& c : group) c = std::isalpha(static_cast<unsigned char>(c)) ? c : ' ';
        std::istringstream words(group);
        named.insert(std::istream_iterator<std::string>(words), {});
    }
    for (const auto& [command, summary] : helpEntries(help, "commands:")) {
        const std::string name = command.substr(0, command.find(' '));
        EXPECT_TRUE(named.count(name)) << name << " is not named in parentheses in the overview (cli/Help.h): "
                                       << overview;
    }
}

// A device whose dump goes on without end is refused at its first refused
// line, read no further: at once (the spawn's bound would say otherwise).
TEST(PhyregDevice, AnEndlessDumpIsRefusedAtOnce) {
    for (const std::string& file : {std::string("/dev/zero"), std::string("/dev/urandom")}) {
        for (const std::vector<std::string>& words : {std::vector<std::string>{"read", "file:" + file},
                                                     {"id", "file:" + file},
                                                     {"snapshot", "file:" + file},
                                                     {"watch", "file:" + file, "--count", "1"},
                                                     {"write", "file:" + file, "BMCR", "loopback=1"}}) {
            SCOPED_TRACE(words[0] + " " + file);
            const Result run = phyreg(words);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            // Random bytes may open with a blank or comment line: refused at a line early on.
            const std::string tail = " refused; the dump is not used\n", head = "phyreg: " + file + ": line ";
            const std::size_t at = run.err.rfind(head);
            ASSERT_NE(at, std::string::npos) << run.err;
            EXPECT_TRUE(run.err.ends_with(tail)) << run.err;
            if (file == "/dev/zero") {
                EXPECT_EQ(run.err.substr(at), head + "1" + tail);
            }
        }
    }
}

// The documents' examples are real: each "$ " line of a console block of
// the README or of docs/, run by the shell in the checkout with the built
// tool for ./phyreg, prints the lines below it.
TEST(PhyregReadme, ExamplesPrintWhatTheyShow) {
    std::vector<std::filesystem::path> documents{std::filesystem::path(PHYREG_SOURCE_DIR) / "README.md"};
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PHYREG_SOURCE_DIR) / "docs")) {
        if (entry.path().extension() == ".md") documents.push_back(entry.path());
    }
    std::map<std::string, int> examples;
    for (const auto& document : documents) {
        const std::string name = document.lexically_relative(PHYREG_SOURCE_DIR).string();
        SCOPED_TRACE(name);
        std::istringstream text(slurp(document.string()));
        std::string line, command, expected;
        bool inBlock = false;
        auto check = [&] {
            if (command.empty()) return;
            SCOPED_TRACE(command);
            std::string shell = command;
            for (std::size_t at = 0; (at = shell.find("./phyreg", at)) != std::string::npos;
                 at += sizeof PHYREG_PATH - 1) {
                shell.replace(at, 8, PHYREG_PATH);
            }
            const Result run = spawn({"/bin/sh", "-c", "cd \"$0\" && " + shell, PHYREG_SOURCE_DIR}, "");
            EXPECT_EQ(run.out, expected);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.status, 0);
            ++examples[name];
            command.clear();
            expected.clear();
        };
        while (std::getline(text, line)) {
            if (line == "```console") inBlock = true;
            else if (inBlock && line == "```") check(), inBlock = false;
            else if (inBlock && line.rfind("$ ", 0) == 0) check(), command = line.substr(2);
            else if (inBlock) expected += line + "\n";
        }
    }
    EXPECT_GE(examples["README.md"], 2);
    EXPECT_GE(examples["docs/phyreg.md"], 8);  // one a command at least
}

}  // namespace
