#pragma once
// Makes GetConfigSliders(null, listener) build the developer tools' panels (DebugConfigSliders). Kept
// apart from the panel, which the reflection's member visitor calls: the panel itself calls nothing of
// the visitor's.

void InstallConfigSlidersFactory();
