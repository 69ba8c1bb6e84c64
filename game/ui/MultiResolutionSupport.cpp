/*
 * Sets the canvas size and the search folders; it must run before pictures are loaded by bare
 * name, as MainMenu does.
 */
#include "game/ui/MultiResolutionSupport.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"

void MultiResolutionSupport::setMultiResolutionEnable() {
    stage::Director::getInstance()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                            stage::ResolutionPolicy::NoBorder);
    stage::FileUtils::getInstance()->setSearchPaths(
        {"image", "cols", "datalist", "fonts", "particles"});
}
