// NiTexture: the abstract base of textures. Its scene-file record, comparison and viewer
// lines are those of a named object; the texture kinds add their own.
#pragma once

#include "engine/core/object/NiObjectNET.h"

class NiTexture : public NiObjectNET
{
    NiDeclareTypeRecord

public:
    NiTexture();
    ~NiTexture() override;
};

typedef NiPointer<NiTexture> NiTexturePtr;
