// NiDX8RendererSpecificData: what an NiRendererSpecificProperty carries into a draw of this
// renderer: a texture pipeline that replaces the default one for the draw, and a vertex shader
// with the argument its packing hands to its element converters. Each may be none.
#pragma once

#include "libs/engine/core/properties/NiRendererSpecificProperty.h"
#include "libs/engine/render/dx8/NiDX8Shader.h"
#include "libs/engine/render/dx8/NiDX8TexturePipeline.h"

class NiPropertyState;

class NiDX8RendererSpecificData : public NiRendererSpecificData
{
public:
    enum
    {
        RENDERER_ID = 7
    };

    NiDX8RendererSpecificData() = default;
    ~NiDX8RendererSpecificData() override = default;

    int GetRendererID() const override { return RENDERER_ID; }
    // A new object sharing the same pipeline, converter argument and vertex shader.
    NiRendererSpecificData* Duplicate() const override;

    // The data of the property state's renderer-specific property when it belongs to this
    // renderer; none otherwise.
    static NiDX8RendererSpecificData* Find(const NiPropertyState* pkState);
    // The same for the property itself.
    static NiDX8RendererSpecificData* Of(const NiRendererSpecificProperty* pkProperty);

    NiDX8TexturePipeline* GetPipeline() const { return m_spPipeline; }
    void SetPipeline(NiDX8TexturePipeline* pkPipeline) { m_spPipeline = pkPipeline; }
    NiRefObject* GetConverterArgument() const { return m_spConverterArgument; }
    void SetConverterArgument(NiRefObject* pkArgument) { m_spConverterArgument = pkArgument; }
    NiDX8Shader* GetVertexShader() const { return m_spVertexShader; }
    void SetVertexShader(NiDX8Shader* pkShader) { m_spVertexShader = pkShader; }

private:
    NiDX8TexturePipelinePtr m_spPipeline;
    NiPointer<NiRefObject> m_spConverterArgument;
    NiDX8ShaderPtr m_spVertexShader;
};
