// Loaders of the animation controllers, key-frame data, sequences and the key-frame manager.
#pragma once

void NiRegisterAnimationControllers();
