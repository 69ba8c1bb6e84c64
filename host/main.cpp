#include "engine/base/Log.h"

int main() {
    stage::log("salon: the host is not built yet");
    return 0;
}
