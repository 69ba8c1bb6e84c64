#pragma once

#include <string>

namespace salon_host {

// The folders a phone's host keeps for the game, here inside the writable
// folder: a temporary folder (also where the game renders pictures for the
// camera and the share sheet), the album, and the outbox that stands in for
// the share sheet.
class HostFolders {
public:
    // `writable` ends in '/'.
    explicit HostFolders(std::string writable) : root_(std::move(writable)) {}

    // Each is created when asked for and ends in '/'.
    std::string temporary() const;
    std::string album() const;
    std::string outbox() const;
    // The picture path the game renders into for the camera and for sharing.
    std::string shotPath() const { return temporary() + "shot.png"; }

    // Copies `path` into the outbox under a new name (its own, with a number
    // when taken); the copy's path, or "" with the reason.
    std::string share(const std::string& path, std::string& error) const;
    // Pictures in the album; a new file outside it is copied in.
    std::string addToAlbum(const std::string& path, std::string& error) const;
    int albumPictures() const;

    // "NAME|NAME|" of the regular files in `folder` whose names end in
    // `suffix` (any with an empty one), sorted; "" for a missing folder.
    static std::string listing(const std::string& folder, const std::string& suffix);

private:
    std::string folder(const char* name) const;
    std::string root_;
};

}  // namespace salon_host
