/*
 * Hands the copying of a picture to the AnswerThread, where the result is only logged.
 */
#include "host/PictureShare.h"

#include "engine/base/Log.h"
#include "host/AnswerThread.h"
#include "host/HostFolders.h"

namespace salon_host {

void sharePicture(const std::string& picture, const HostFolders& folders, AnswerThread& thread) {
    // The picture's path is copied into the job, but `folders` is held by reference and must
    // outlive it.
    thread.post([&folders, picture] {
        std::string why, copy = folders.share(picture, why);
        if (copy.empty()) return stage::log("salon: host: share: nothing shared: %s", why.c_str());
        stage::log("salon: host: shared a picture: copied to %s", copy.c_str());
    });
}

}  // namespace salon_host
