// The light a frame is drawn in: one sun, a hemispheric ambient, the sky's colours and the haze
// towards the horizon. Colours are display (sRGB) values as a designer picks them; the shaders
// turn them linear before they light anything (engine/render/shaders.h).
#pragma once

#include "platform/math.h"

namespace fg {

struct SceneLight {
    Vector3 sunDirection = Vector3{-0.45f, -0.8f, 0.4f}.Normalized();  // the way the light travels
    Color sun{1.0f, 0.96f, 0.88f, 1};             // straight sunlight on a surface facing it
    Color skyAmbient{0.62f, 0.7f, 0.82f, 1};      // light from the sky on a surface facing up
    Color groundAmbient{0.42f, 0.44f, 0.36f, 1};  // light bounced off the ground, facing down
    Color zenith{0.22f, 0.45f, 0.82f, 1};         // the sky straight up
    Color horizon{0.72f, 0.82f, 0.92f, 1};        // the sky at the horizon, and the haze
    Color cloud{0.97f, 0.97f, 0.98f, 1};
    float cloudCover = 0.45f;  // 0 clear .. 1 overcast
    float hazeDistance = 260;  // metres at which the haze has taken half of a colour
    float sunDisc = 1;         // the sun's disc and glow in the sky: 1 by day, 0 at night
    float stars = 0;           // 0 none .. 1 a night's full starfield
};

}  // namespace fg
