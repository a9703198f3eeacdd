// The phyreg tool as a person runs it: each row an invocation with its
// standard input, and its exact standard output, standard error and exit
// status; then the --json documents read back.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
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

// Runs the program argv[0] with `input` on its standard input.
Result spawn(std::vector<std::string> argv, const std::string& input) {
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
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &files, nullptr, pointers.data(), environ) == 0) {
        waitpid(pid, &status, 0);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    Result run{slurp(out), slurp(err), status};
    for (const std::string& f : {in, out, err}) std::remove(f.c_str());
    rmdir(dir);
    return run;
}

// Runs the built tool with `args`.
Result phyreg(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> argv{PHYREG_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return spawn(argv, input);
}

const std::string samples = PHYREG_SAMPLES;

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Test names and failure reports name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

#include "Cases.inc"

class Invocation : public testing::TestWithParam<Case> {};

TEST_P(Invocation, ExactOutputErrorAndStatus) {
    const Case& c = GetParam();
    const Result run = phyreg(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Phyreg, Invocation, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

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

// A dump with refused lines still prints its one document for the rest.
TEST(PhyregJson, DumpWithRefusedLines) {
    const Result run = phyreg({"--json", "dump"}, "0:17 0x8c00\n0:17\n0:1 0x20\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "phyreg: line 2: expected PAGE:OFFSET WORD: 0:17\n");
    const nlohmann::json document = nlohmann::json::parse(run.out);
    ASSERT_EQ(document.at("lines").size(), 2u);
    EXPECT_EQ(document.at("lines").at(1).at("line"), 3);
    EXPECT_EQ(document.at("lines").at(1).at("entry"), "copperStatus");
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

// The README's examples are real: each "$ " line of a console block, run by
// the shell with the built tool for ./phyreg, prints the lines below it.
TEST(PhyregReadme, ExamplesPrintWhatTheyShow) {
    std::istringstream readme(slurp(PHYREG_README));
    std::string line, command, expected;
    bool inBlock = false;
    int examples = 0;
    auto check = [&] {
        if (command.empty()) return;
        SCOPED_TRACE(command);
        std::string shell = command;
        for (std::size_t at = 0; (at = shell.find("./phyreg", at)) != std::string::npos; at += sizeof PHYREG_PATH - 1) {
            shell.replace(at, 8, PHYREG_PATH);
        }
        const Result run = spawn({"/bin/sh", "-c", shell}, "");
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        ++examples;
        command.clear();
        expected.clear();
    };
    while (std::getline(readme, line)) {
        if (line == "```console") inBlock = true;
        else if (inBlock && line == "```") check(), inBlock = false;
        else if (inBlock && line.rfind("$ ", 0) == 0) check(), command = line.substr(2);
        else if (inBlock) expected += line + "\n";
    }
    EXPECT_GE(examples, 8);  // one a command at least
}

}  // namespace
