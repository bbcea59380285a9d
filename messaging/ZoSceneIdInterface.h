// ZoSceneIdInterface: what the statistics ask of the scene object that messages 12 (scene
// entered) and 14 (scene left) carry: the number under which its visits and time are kept.
// Depends on: nothing.
#pragma once

class ZoSceneIdInterface {
public:
    virtual ~ZoSceneIdInterface() = default;
    virtual int getSceneId() const = 0;
};
