#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "host/Allocator.h"
#include "host/AppFactory.h"
#include "host/Host.h"
#include "host/HostOptions.h"

// The page's program: the page hands over its options (docs/web.md) as a
// command line. The game's files are in the page's file system under
// /resources; what it writes goes to /data.
namespace {

constexpr const char* kResources = "/resources";
constexpr const char* kData = "/data/";

}  // namespace

int main(int argc, char** argv) {
    salon_host::HostOptions options;
    std::string error;
    if (!salon_host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "salon: %s\n", error.c_str());
        return 2;
    }
    if (options.verbose) stage::setLogLevel(stage::LogLevel::Debug);
    setenv("SALON_RESOURCES", kResources, 0);
    if (options.dataDir.empty()) {
        mkdir(kData, 0755);
        options.dataDir = kData;
    }
    // The browser runs the frames after main returns: the host lives on.
    auto* host = new salon_host::Host(options);
    return host->run(salon_host::gameApplicationFactory());
}
