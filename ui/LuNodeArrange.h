// A render that lines nodes up in one horizontal row, centred on its own origin, with a
// fixed gap between neighbours. Depends on: LuRender.
#pragma once

#include "ui/LuRender.h"

#include <vector>

class LuNodeArrange : public LuRender {
public:
    static LuNodeArrange* createWithRendersVector(const std::vector<eng::Node*>& nodes);

    // Never set by any operation: null.
    virtual eng::Node* getRender() const { return _render; }
    // Adds each node as a child and keeps one reference to it; margin 0; lays the row out.
    virtual bool initWithRendersVector(const std::vector<eng::Node*>& nodes);
    virtual void setMargin(float margin);
    float getMargin() const { return _margin; }
    const std::vector<eng::Node*>& getNodes() const { return _nodes; }

    // Fewer than two nodes: nothing changes. Otherwise the row is sum of widths plus the
    // gaps wide and as high as the highest node (unscaled sizes), each node centred on the
    // origin line.
    void updateRendersPosition();

    // The row's own node: its size and its box, not centred.
    eng::Rect getBoundingBox() const override { return eng::Node::getBoundingBox(); }
    const eng::Size& getContentSize() const override { return eng::Node::getContentSize(); }
    // Passed to every arranged node.
    void setOpacity(uint8_t opacity) override;

protected:
    LuNodeArrange() = default;
    ~LuNodeArrange() override;

private:
    eng::Node* _render = nullptr;
    std::vector<eng::Node*> _nodes; // one reference each
    float _margin = 0;
};
