#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace stage {

class Texture2D;

// A picture stretched to any size by nine slices: the corners keep their size,
// the edges stretch along one axis and the centre along both. Cap insets are
// the centre slice's rectangle in texture pixels (origin top left); by default
// the middle third each way.
class Scale9Sprite : public Node {
public:
    // Null (one log line from the cache) when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* createWithTexture(Texture2D* texture);
    using Node::init;
    bool init(const std::string& file);
    bool init(Texture2D* texture);
    Scale9Sprite();
    ~Scale9Sprite() override;

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    void setPreferredSize(const Size& size);
    void setContentSize(const Size& size) override;
    Texture2D* getTexture() const;
    void setOpacity(uint8_t o) override;
    void setColor(const Color3B& c) override;

private:
    void layout();

    RefPtr<Texture2D> texture_;
    Rect insets_;
    Node* slices_[9] = {};  // children, row by row from the top left
};

}  // namespace stage
