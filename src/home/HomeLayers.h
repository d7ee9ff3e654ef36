// The physics layer of the room's solid things: the cats, the furniture's drag handles and the
// room's own fixtures. A cat looking for a free spot on the floor probes this layer.
#pragma once

namespace quillavo {

inline constexpr int kCatLayer = 8;  // the layer named "Cat"
inline constexpr int kCatLayerMask = 1 << kCatLayer;

}  // namespace quillavo
