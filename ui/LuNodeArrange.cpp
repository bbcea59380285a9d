// LuNodeArrange: a centred horizontal row. Depends on: engine Node.
#include "ui/LuNodeArrange.h"

#include "ui/LuCreate.h"

// Lays a list of nodes out as a row, and recomputes the size and positions whenever the margin
// changes. Each non-null node is held both as a child and by a reference of the list's own, which
// the destructor gives back. A node resized later keeps its old place until the layout runs again.
LuNodeArrange* LuNodeArrange::createWithRendersVector(const std::vector<eng::Node*>& nodes) {
    auto* row = new LuNodeArrange();
    return luCreated(row, row->initWithRendersVector(nodes));
}

LuNodeArrange::~LuNodeArrange() {
    for (eng::Node* node : _nodes) node->release();
}

bool LuNodeArrange::initWithRendersVector(const std::vector<eng::Node*>& nodes) {
    if (!eng::Node::init()) return false;
    for (eng::Node* node : nodes) {
        if (!node) continue;
        addChild(node);
        _nodes.push_back(node);
        node->retain();
    }
    _margin = 0;
    updateRendersPosition();
    return true;
}

void LuNodeArrange::setMargin(float margin) {
    _margin = margin;
    updateRendersPosition();
}

void LuNodeArrange::updateRendersPosition() {
    if (_nodes.size() < 2) return;
    float sumWidth = 0;
    float maxHeight = 0;
    for (const eng::Node* node : _nodes) {
        const eng::Size& s = node->getContentSize();
        sumWidth += s.width;
        if (s.height > maxHeight) maxHeight = s.height;
    }
    const float total = sumWidth + float(_nodes.size() - 1) * _margin;
    setContentSize(eng::Size(total, maxHeight));
    float x = 0;
    for (eng::Node* node : _nodes) {
        const float w = node->getContentSize().width;
        // x is the left edge measured from the row's start; the formula turns it into a centre.
        // Widths 40 and 60 with margin 10 give total 110 and centres at -35 and 25.
        node->setPosition(-total / 2 + x + w / 2, 0);
        x += w + _margin;
    }
}

void LuNodeArrange::setOpacity(uint8_t opacity) {
    for (eng::Node* node : _nodes) node->setOpacity(opacity);
}
