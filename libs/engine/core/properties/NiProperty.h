// NiProperty: a render state attached to scene objects (blending, fog, material, depth
// buffering, ...). Each property is a named object with a 16-bit flag word and a type
// number; an object carries at most one property of each type, and the property state
// passed down the scene graph holds the current property of every type.
#pragma once

#include "libs/engine/core/object/NiObjectNET.h"

class NiProperty : public NiObjectNET
{
    NiDeclareTypeRecord

        public : enum PropertyType {
            ALPHA = 0,
            DITHER,
            FOG,
            MATERIAL,
            RENDERER_SPECIFIC,
            SHADE,
            SPECULAR,
            STENCIL,
            TEXTURING,
            VERTEX_COLOR,
            WIREFRAME,
            ZBUFFER,
            MAX_TYPES
        };

    // Test functions of the alpha test and the depth test (the stencil test has its own order).
    enum TestFunction
    {
        TEST_ALWAYS = 0,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_NEVER
    };

    NiProperty();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    virtual int GetPropertyType() const = 0;
    // Runs AnimateTarget of every controller of the chain, in chain order.
    virtual void UpdateControllers(float fTime);

    unsigned short GetFlags() const { return m_usFlags; }
    void SetFlags(unsigned short usFlags) { m_usFlags = usFlags; }
    // flags = (flags & ~(mask << shift)) | (value << shift)
    void SetFlagsField(unsigned int uiValue, unsigned int uiMask, unsigned int uiShift);
    unsigned int GetFlagsField(unsigned int uiMask, unsigned int uiShift) const
    {
        return (m_usFlags >> uiShift) & uiMask;
    }
    void SetFlagsBit(bool bOn, unsigned short usBit);
    bool GetFlagsBit(unsigned short usBit) const { return (m_usFlags & usBit) != 0; }

    bool HasControllers() const { return GetFirstController() != nullptr; }

protected:
    void CopyMembers(NiProperty* pkCopy);
    // The named-object comparison, then the flag bits of the mask.
    bool EqualWithFlags(const NiObject* pkObject, unsigned short usMask) const;
    // Adds the class's title line after the property lines.
    void DescribeClass(NiTArray<char*>& kLines) const;

    unsigned short m_usFlags;
};

typedef NiPointer<NiProperty> NiPropertyPtr;
