// EZoImageSearchType: the places the image search looks, one entry of ZoFile's order each.
// Depends on: nothing.
#pragma once

enum EZoImageSearchType : int {
    kZoImageSearchSpriteFrame = 1,       // the sprite-frame cache, by frame name (sprites only)
    kZoImageSearchAdaptedResource = 2,   // size-class folder + "/" + name, in the resources
    kZoImageSearchAdaptedWritable = 3,   // the same under the writable folder
    kZoImageSearchResource = 4,          // the plain name in the resources
    kZoImageSearchWritable = 5,          // the plain name under the writable folder
};
