// Start-up of the animation library, called by the program right after NiEngineStartup: fills
// the key function tables and registers the loadable key data classes. Later calls do nothing.
#pragma once

void NiAnimationStartup();
