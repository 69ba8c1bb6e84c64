/*
 * Parses the options, picks the application to run and hands it to the host, whose result becomes
 * the exit status.
 */
#include <cstdio>

#include "engine/base/Log.h"
#include "examples/showcase/Showcase.h"
#include "host/AppFactory.h"
#include "host/Host.h"
#include "host/HostOptions.h"

int main(int argc, char** argv) {
    salon_host::HostOptions options;
    std::string error;
    if (!salon_host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "salon: %s\n%s", error.c_str(), salon_host::usageText().c_str());
        // A bad command line exits with 2 and prints to stderr; help that was asked for exits with
        // 0.
        return 2;
    }
    if (options.help) {
        std::fputs(salon_host::usageText().c_str(), stdout);
        return 0;
    }
    // Comes before the host is built, so the level already holds during its construction.
    if (options.verbose) stage::setLogLevel(stage::LogLevel::Debug);
    salon_host::AppFactory factory = options.showcase ? showcase::createShowcaseApplication
                                                      : salon_host::gameApplicationFactory();
    salon_host::Host host(options);
    return host.run(factory);
}
