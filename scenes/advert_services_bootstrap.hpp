// The advertising services' surviving objects: the ads manager and the native wrapper (both
// builds), and in the services build (advert networks installed) the ad facade, the three
// network handlers and the share entry. Part of ensureSurvivingServices.
#pragma once

namespace rh {
class World;
}

// Creates whichever is missing; calling it again creates nothing.
void ensureAdvertServices(rh::World& world);
