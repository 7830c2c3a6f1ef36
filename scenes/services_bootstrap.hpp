// The long-lived services every scene relies on: the sounds handler, the external interface, the
// language table with its handler, the native wrapper (with the exit page) and the advertising
// services (the ads manager, with the launch flow), each on a root object that survives scene
// loads. The start-up scene calls this; so does anything that starts another scene directly.
#pragma once

namespace rh {
class World;
}

// Creates whichever is missing; calling it again creates nothing.
void ensureSurvivingServices(rh::World& world);
