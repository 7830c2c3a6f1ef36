// The device services of the desktop build, installed in every run (headless too): the native
// helper and its UI layer, analytics, store links as desktop addresses (windowed runs), and,
// unless --fallback-services, the three advert networks, the games service and the services
// dispatcher.
#pragma once

class GameApp;

// Call once the world has its settings, assets and URL opener, before the surviving services
// are made.
void installDeviceServices(GameApp& app);
