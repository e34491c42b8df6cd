// NiDX8Shader: a shader object a pass or a renderer-specific data object can carry; it
// answers the Direct3D handle to bind (a vertex shader's handle may be a vertex format).
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"

class NiDX8Shader : public NiRefObject
{
public:
    virtual unsigned int GetShaderHandle() const = 0;
};

typedef NiPointer<NiDX8Shader> NiDX8ShaderPtr;
