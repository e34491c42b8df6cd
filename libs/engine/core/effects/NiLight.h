// NiLight: the base of the four light kinds: a dimmer and ambient, diffuse and specular
// colours. Setters raise the revision so renderers refill their cached light records.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/scene/NiDynamicEffect.h"

class NiLight : public NiDynamicEffect
{
    NiDeclareTypeRecord

        public : bool
                 ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float fDimmer);
    const NiColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const NiColor& kColor);
    const NiColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const NiColor& kColor);
    const NiColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const NiColor& kColor);

    // Owned by the renderer's light manager; not streamed, not copied.
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

protected:
    explicit NiLight(int eEffectType);
    void CopyMembers(NiLight* pkCopy);

    float m_fDimmer;
    NiColor m_kAmb;
    NiColor m_kDiff;
    NiColor m_kSpec;
    void* m_pvRendererData;
};
