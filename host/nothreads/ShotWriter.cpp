#include "host/ShotWriter.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"

namespace salon_host {

// Without threads a shot is written as it is handed over.

ShotWriter::~ShotWriter() = default;

void ShotWriter::write(std::vector<unsigned char>&& rgba, int width, int height,
                       std::vector<std::string> paths) {
    Job job{std::move(rgba), width, height, std::move(paths)};
    if (!save(job)) failed_ = true;
}

void ShotWriter::write(const stage::Image& frame, std::vector<std::string> paths) {
    std::vector<unsigned char> rgba(frame.getData(), frame.getData() + frame.getDataLen());
    write(std::move(rgba), frame.getWidth(), frame.getHeight(), std::move(paths));
}

bool ShotWriter::finish() {
    return !failed_;
}

void ShotWriter::work() {}

bool ShotWriter::save(Job& job) {
    stage::Image img;
    const bool made = img.initWithRawData(std::move(job.rgba), job.width, job.height, false);
    img.setHasAlpha(false);
    bool ok = true;
    for (const std::string& path : job.paths) {
        if (made && img.saveToFile(path, stage::Image::screenshotOptions())) {
            stage::log("salon: screenshot %s", path.c_str());
        } else {
            stage::log("salon: cannot write screenshot %s", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace salon_host
