// SPDX-License-Identifier: MIT
// Started afresh for each measurement: libqim is loaded with the program,
// then the shared object named on the command line is opened, and the
// microseconds dlopen took are printed, then the memory the load added:
// resident and mapped kilobytes, from /proc/self/statm around the dlopen.
#include <Qim/IntrospectionReactor.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

struct Pages {
    long mapped = 0, resident = 0;
};

Pages pages() {
    Pages p;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &p.mapped, &p.resident) != 2) p = Pages();
        std::fclose(f);
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Qim::IntrospectionReactor::global();  // libqim's own start-up is not the library's
    const Pages before = pages();
    const auto start = std::chrono::steady_clock::now();
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    const auto stop = std::chrono::steady_clock::now();
    if (handle == nullptr) return 1;
    const Pages after = pages();
    const double kib = static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
    std::printf("%.3f %.0f %.0f\n", std::chrono::duration<double, std::micro>(stop - start).count(),
                static_cast<double>(after.resident - before.resident) * kib,
                static_cast<double>(after.mapped - before.mapped) * kib);
    return 0;
}
