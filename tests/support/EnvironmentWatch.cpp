// Preloaded into the `salon` program by a host test (LD_PRELOAD): says on
// stderr, "environment-watch: NAME added while N threads run", whenever a name
// is added to the environment while the process runs more than one thread.
// Adding a name may move the environment's array to a larger block and free
// the old one; a thread that is reading the old one (fontconfig, the GL driver
// and SDL all call getenv) then reads freed memory, and now and then crashes.
// Changing the value of a name already there and removing a name leave the
// array where it is.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The "Threads:" figure of /proc/self/status, read without allocating.
int threadCount() {
    int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return 0;
    buf[n] = '\0';
    const char* at = std::strstr(buf, "\nThreads:");
    return at ? std::atoi(at + 9) : 0;
}

bool present(const char* name, size_t length) {
    for (char** ep = environ; ep && *ep; ++ep)
        if (std::strncmp(*ep, name, length) == 0 && (*ep)[length] == '=') return true;
    return false;
}

void watch(const char* name, size_t length) {
    if (present(name, length)) return;
    int threads = threadCount();
    if (threads > 1)
        std::fprintf(stderr, "environment-watch: %.*s added while %d threads run\n",
                     static_cast<int>(length), name, threads);
}

template <typename Call>
Call next(const char* symbol) {
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" int setenv(const char* name, const char* value, int overwrite) {
    static auto real = next<int (*)(const char*, const char*, int)>("setenv");
    watch(name, std::strlen(name));
    return real(name, value, overwrite);
}

extern "C" int putenv(char* text) {
    static auto real = next<int (*)(char*)>("putenv");
    if (const char* eq = std::strchr(text, '=')) watch(text, eq - text);
    return real(text);
}
