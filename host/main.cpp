#include <cstdio>

#include "engine/base/Log.h"
#include "host/AppFactory.h"
#include "host/Host.h"
#include "host/HostOptions.h"

int main(int argc, char** argv) {
    salon_host::HostOptions options;
    std::string error;
    if (!salon_host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "salon: %s\n%s", error.c_str(), salon_host::usageText());
        return 2;
    }
    if (options.help) {
        std::fputs(salon_host::usageText(), stdout);
        return 0;
    }
    // The game when it is built in, unless the showcase is asked for.
    salon_host::AppFactory factory = salon_host::gameApplicationFactory();
    if (!factory || options.showcase) factory = salon_host::createShowcaseApplication;
    salon_host::Host host(options);
    return host.run(factory);
}
