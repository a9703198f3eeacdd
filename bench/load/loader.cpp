// Started afresh for each measurement: libqim is loaded with the program,
// then the shared object named on the command line is opened, and the
// microseconds dlopen took are printed.
#include <Qim/IntrospectionReactor.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Qim::IntrospectionReactor::global();  // libqim's own start-up is not the library's
    const auto start = std::chrono::steady_clock::now();
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    const auto stop = std::chrono::steady_clock::now();
    if (handle == nullptr) return 1;
    std::printf("%.3f\n", std::chrono::duration<double, std::micro>(stop - start).count());
    return 0;
}
