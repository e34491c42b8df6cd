// NiScreenTexture: textured rectangles on the screen, each copying a block of texels of one
// texture one texel per pixel, tinted by its colour. The texture sits in the base map of the
// screen texture's own texturing property.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"

class NiRenderer;
class NiTexture;

class NiScreenTexture : public NiObject
{
    NiDeclareTypeRecord

        public :
        // Change flags the game raises after changing rectangles.
        enum : unsigned short {
            EVERYTHING_CHANGED = 0x000F
        };

    struct ScreenRect
    {
        short m_sPixTop;
        short m_sPixLeft;
        unsigned short m_usPixWidth;
        unsigned short m_usPixHeight;
        unsigned short m_usTexTop;
        unsigned short m_usTexLeft;
        NiColorA m_kColor;
    };

    NiScreenTexture();
    // A texturing property that replaces (apply mode 0) with the texture in a clamped base map.
    explicit NiScreenTexture(NiTexture* pkTexture);
    ~NiScreenTexture() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;

    // Appends a rectangle (the storage doubles when full) and answers its index.
    unsigned int AddScreenRect(short sTop, short sLeft, unsigned short usWidth, unsigned short usHeight,
                               unsigned short usTexTop, unsigned short usTexLeft,
                               const NiColorA& kColor = NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    // The count drops to 0; the storage stays.
    void RemoveAllScreenRects() { m_uiCount = 0; }
    unsigned int GetNumScreenRects() const { return m_uiCount; }
    unsigned int GetScreenRectCapacity() const { return m_uiCapacity; }
    ScreenRect& GetScreenRect(unsigned int uiIndex) { return m_pkRects[uiIndex]; }
    const ScreenRect& GetScreenRect(unsigned int uiIndex) const { return m_pkRects[uiIndex]; }

    void Draw(NiRenderer* pkRenderer);

    NiTexturingProperty* GetTexturingProperty() const { return m_spTexturing; }
    NiTexture* GetTexture() const;
    // Non-zero: the renderer rebuilds its vertices on the next draw and clears them.
    unsigned short GetChangeFlags() const { return m_usChangeFlags; }
    void SetChangeFlags(unsigned short usFlags) { m_usChangeFlags = usFlags; }
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

private:
    void Reserve(unsigned int uiCapacity);

    ScreenRect* m_pkRects;
    unsigned int m_uiCapacity;
    unsigned int m_uiCount;
    NiPointer<NiTexturingProperty> m_spTexturing;
    unsigned short m_usChangeFlags;
    void* m_pvRendererData;
};

typedef NiPointer<NiScreenTexture> NiScreenTexturePtr;
