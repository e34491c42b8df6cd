// NiRendererSpecificProperty: carries a data object that only a renderer understands. No
// part of the engine core makes one; renderers supply the data class.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// The renderer's data: it can say which renderer it belongs to and duplicate itself.
class NiRendererSpecificData
{
public:
    virtual ~NiRendererSpecificData() = default;
    virtual int GetRendererID() const = 0;
    virtual NiRendererSpecificData* Duplicate() const = 0;
};

class NiRendererSpecificProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiRendererSpecificProperty();
    ~NiRendererSpecificProperty() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return RENDERER_SPECIFIC; }

    NiRendererSpecificData* GetData() const { return m_pkData; }
    // Takes ownership; the old data is deleted.
    void SetData(NiRendererSpecificData* pkData);

private:
    NiRendererSpecificData* m_pkData;
};
