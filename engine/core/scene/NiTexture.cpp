#include "engine/core/scene/NiTexture.h"

NiImplementTypeRecord(NiTexture, NiObjectNET);

NiTexture::NiTexture() = default;

NiTexture::~NiTexture() = default;
