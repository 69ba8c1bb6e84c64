// Screenshots: a node drawn into a picture, kept as the last screenshot, and
// saved to a path, the host's temporary folder or its photo album.
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "game/bridge/ZKUtils.h"
#include "game/model/ZKGraphics.h"

namespace {

// Draws a node or loads a file as the current screenshot, and writes that screenshot out on
// request. The state is an image for a drawn picture or a file name for a loaded one; the capture
// functions release both before setting one, so they never leave both set. Saving and texture
// lookup try the image first, then the file name. A capture therefore has to succeed before there
// is anything to save. The drawn picture lives in the texture cache under this one fixed key.
constexpr const char* kScreenShotKey = "_K_ZK_SC";

const char* extension(bool asJpeg) {
    return asJpeg ? ".jpg" : ".png";
}

// Falls back to the name as given when the lookup finds no full path.
std::string resolved(const std::string& file) {
    std::string full = stage::FileUtils::getInstance()->fullPathForFilename(file);
    return full.empty() ? file : full;
}

bool copyBytes(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        stage::log("ZKUtils: cannot copy %s to %s: %s", from.c_str(), to.c_str(),
                   ec.message().c_str());
    return !ec;
}

}  // namespace

stage::Image* last_screenshot_image = nullptr;
std::string last_screenshot_fromfilename;

// Draws the node by moving it so that the corner of the area falls on the texture's origin, then
// puts it back. A null node or a failed render texture returns null and leaves the previous
// screenshot in place.
stage::Texture2D* ZKUtils::captureScreen(stage::Node* node, const stage::Rect& area,
                                         bool inPixels) {
    if (!node) return nullptr;
    stage::Director* d = stage::Director::getInstance();
    // Only the width is tested: a width of 0 selects the visible rect whatever the height.
    stage::Rect rect = area.size.width == 0 ? d->getVisibleRect() : area;
    const float scaleX = node->getScaleX(), scaleY = node->getScaleY();
    const stage::Point position = node->getPosition(), anchor = node->getAnchorPoint();
    // The picture gets device size: at a scale of 2, a 100 by 50 area gives 200 by 100 pixels. The
    // node grows by the same factor, so an area origin of 10 moves it by 20.
    if (inPixels) {
        const float fx = d->getScaleX(), fy = d->getScaleY();
        rect.size = {rect.size.width * fx, rect.size.height * fy};
        node->setScaleX(scaleX * fx);
        node->setScaleY(scaleY * fy);
        node->setAnchorPoint({0, 0});
        node->setPosition(position.x - rect.origin.x * fx, position.y - rect.origin.y * fy);
    } else {
        node->setPosition(position.x - rect.origin.x, position.y - rect.origin.y);
    }
    stage::RenderTexture* rt = stage::RenderTexture::create(static_cast<int>(rect.size.width),
                                                            static_cast<int>(rect.size.height));
    if (rt) {
        rt->beginWithClear(0, 0, 0, 0);
        // The flag is up just for drawNode, so drawing code can tell a capture from a normal
        // frame.
        s_isCaptureScreen = true;
        rt->drawNode(node);
        s_isCaptureScreen = false;
        rt->end();
    }
    // Runs whether or not a render texture was made; otherwise the node would stay shifted, and in
    // pixel mode enlarged, on the screen.
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
    return rt ? captureScreenFromRender(rt) : nullptr;
}

stage::Texture2D* ZKUtils::captureScreen(stage::Node* node, bool inPixels) {
    // Relies on a default Rect having no width, which the other overload takes as the visible
    // rect.
    return captureScreen(node, stage::Rect(), inPixels);
}

stage::Texture2D* ZKUtils::captureScreenFromRender(stage::RenderTexture* renderTexture) {
    // The old picture must leave the cache first, since the new one uses the same key. This
    // happens even for a null render texture, so such a call also forgets the previous screenshot.
    releaseLastScreenShot();
    if (!renderTexture) return nullptr;
    last_screenshot_image = renderTexture->newImage(true);  // upright; our one reference
    if (!last_screenshot_image) return nullptr;
    return stage::TextureCache::getInstance()->addImage(last_screenshot_image, kScreenShotKey);
}

stage::Texture2D* ZKUtils::captureScreenFromFile(const std::string& path) {
    // The release clears last_screenshot_fromfilename, so path must not be a reference to that
    // very string.
    releaseLastScreenShot();
    stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(path);
    // A picture that cannot be read is not remembered: there is nothing to save.
    if (texture) last_screenshot_fromfilename = path;
    return texture;
}

stage::Texture2D* ZKUtils::getLastScreenShotTexture() {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    if (last_screenshot_image) return cache->textureForKey(kScreenShotKey);
    if (!last_screenshot_fromfilename.empty()) return cache->addImage(last_screenshot_fromfilename);
    return nullptr;
}

// May be called again at any time: the pointer is set to null after its release, so our reference
// is given up only once.
void ZKUtils::releaseLastScreenShot() {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    if (last_screenshot_image) last_screenshot_image->release();
    last_screenshot_image = nullptr;
    cache->removeTextureForKey(kScreenShotKey);
    // The full path has to be worked out while the name is still there, hence before the clear.
    if (!last_screenshot_fromfilename.empty())
        cache->removeTextureForKey(resolved(last_screenshot_fromfilename));
    last_screenshot_fromfilename.clear();
}

// Returns false when there is no screenshot or the writing fails. unblendAlpha matters only for a
// drawn picture and acts on the kept image itself, not on a copy.
bool ZKUtils::saveLastScreenShot(const std::string& path, bool asJpeg, bool unblendAlpha) {
    if (last_screenshot_image) {
        // Once straight, the pixels must not be divided by alpha a second time.
        if (unblendAlpha && last_screenshot_image->isPremultipliedAlpha())
            ZKGraphics::unblendAlpha(last_screenshot_image);
        return last_screenshot_image->saveToFile(path, asJpeg);
    }
    if (last_screenshot_fromfilename.empty()) return false;
    std::string from = resolved(last_screenshot_fromfilename);
    // Only a PNG wanted as JPEG is decoded and encoded anew; any other file is copied byte for
    // byte.
    if (asJpeg && endWith(from, ".png")) {
        stage::Image image;
        return image.initWithImageFile(from) && image.saveToFile(path, true);
    }
    return copyBytes(from, path);
}

std::string ZKUtils::saveLastScreenShot(bool asJpeg, bool unblendAlpha) {
    std::string folder = getTemporaryFolderPath();
    // Without a folder from the host the picture would land wherever we run.
    if (folder.empty()) return std::string();
    // No slash is added, so the host's folder must end with one. The fixed name means a later save
    // in the same format reuses the same path.
    std::string path = folder + "screenshot" + extension(asJpeg);
    return saveLastScreenShot(path, asJpeg, unblendAlpha) ? path : std::string();
}

bool ZKUtils::saveLastScreenShotToSystemAlbum(const char* name, bool asJpeg, bool unblendAlpha) {
    std::string title = name ? name : "";
    // The title becomes part of the file path, so it may not contain a slash or "..". An empty
    // title is accepted and leaves a name made of the time alone.
    if (title.find('/') != std::string::npos || title.find("..") != std::string::npos) {
        stage::log("ZKUtils: saveLastScreenShotToSystemAlbum: refused the name [%s]",
                   title.c_str());
        return false;
    }
    std::string folder = callaction_retstr(HostAction::AlbumFolder, title.c_str());
    if (folder.empty()) {
        stage::log("ZKUtils: saveLastScreenShotToSystemAlbum: the host named no album folder");
        return false;
    }
    std::string path = folder + "/" + title + getSystemYMDHMS() + extension(asJpeg);
    if (!saveLastScreenShot(path, asJpeg, unblendAlpha)) return false;
    // The host is told only once the file is written, first about the new file, then about the
    // album.
    callaction_void(HostAction::AlbumNewFile, path.c_str());
    callaction_void(HostAction::AlbumChanged, "");
    return true;
}
