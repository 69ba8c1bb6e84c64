#include "host/ShotWriter.h"

namespace salon_host {

// Without threads a shot is written as it is handed over.

ShotWriter::~ShotWriter() = default;

void ShotWriter::write(ShotFile shot) {
    if (!shot.save()) failed_ = true;
}

bool ShotWriter::finish() {
    return !failed_;
}

void ShotWriter::work() {}

}  // namespace salon_host
