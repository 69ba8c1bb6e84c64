#include "host/PictureShare.h"

#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/base/Log.h"

// The page hands a shared picture to the browser: its share sheet where it
// can share files (a phone's, a tablet's), a download everywhere else. It
// does so in the frame the grown-up's last tap on the gate is taken, since
// browsers share only right after a tap.
namespace salon_host {

namespace {

struct PictureKind {
    const char* type;    // the file's media type, for the browser
    const char* suffix;  // its name's end
};

// The picture's kind by its first bytes; none for anything else, which is
// not handed out.
std::optional<PictureKind> pictureKind(const std::vector<unsigned char>& bytes) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() > sizeof png && std::equal(png, png + sizeof png, bytes.begin()))
        return PictureKind{"image/png", ".png"};
    if (bytes.size() > 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return PictureKind{"image/jpeg", ".jpg"};
    return std::nullopt;
}

// "tiara-salon-2027-01-03-031205.png": a name that says what it is in a
// family's downloads, and a new one each second.
std::string fileName(const PictureKind& kind) {
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* t = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", t);
    return std::string("tiara-salon-") + stamp + kind.suffix;
}

// JavaScript of the page's own: clang-format would split its operators.
// clang-format off

// A share sheet the child's grown-up closes shares nothing; one that refuses
// (no tap to go with it, a file it will not take) leaves the download.
EM_JS(void, offerPicture, (const unsigned char* bytes, int size, const char* type,
                           const char* name), {
    var say = Module["printErr"] || console.warn;
    var file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name),
                        {type: UTF8ToString(type)});
    var download = function() {
        var url = URL.createObjectURL(file);
        var link = document.createElement("a");
        link.href = url;
        link.download = file.name;
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
        say("salon: host: shared a picture: offered as a download, " + file.name);
    };
    var data = {files: [file]};
    if (!navigator.share || !navigator.canShare || !navigator.canShare(data)) return download();
    navigator.share(data).then(function() {
        say("salon: host: shared a picture through the browser's share sheet, " + file.name);
    }, function(e) {
        if (e && e.name === "AbortError")
            return say("salon: host: share: the share sheet was closed, nothing shared");
        say("salon: host: share: the share sheet refused the picture (" + (e && e.name) +
            "), so it is offered as a download");
        download();
    });
});

// clang-format on

}  // namespace

void sharePicture(const std::string& picture, const HostFolders&, AnswerThread&) {
    std::ifstream in(picture, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    const std::optional<PictureKind> kind = pictureKind(bytes);
    if (!kind) {
        stage::log("salon: host: share: nothing shared: %s is %s", picture.c_str(),
                   bytes.empty() ? "missing or empty" : "not a PNG or JPEG picture");
        return;
    }
    offerPicture(bytes.data(), static_cast<int>(bytes.size()), kind->type, fileName(*kind).c_str());
}

}  // namespace salon_host
