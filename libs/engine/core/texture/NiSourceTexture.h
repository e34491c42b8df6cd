// NiSourceTexture: an image that comes from a file or from pixel data in memory. A texture made
// from a file holds only its names until its pixels are read; the renderers read the resolved
// file name themselves when they build a device copy.
#pragma once

#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/core/texture/NiPixelData.h"

class NiSourceTexture : public NiTexture
{
    NiDeclareTypeRecord

        public :
        // Reads an image file into pixel data, reusing pkReuse when it fits; none when the file
        // cannot be read. The image converter installs it.
        typedef NiPixelData* (*ImageReader)(const char* pcFileName, NiPixelData* pkReuse);

    NiSourceTexture();
    ~NiSourceTexture() override;
    static NiObject* CreateObject();

    // A new texture over the file (nothing read yet) or the pixel data. While the
    // prepare-at-creation switch is on, every renderer is asked for its device copy first;
    // none when one of them fails.
    static NiSourceTexture*
    CreateFromFile(const char* pcFileName,
                   const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault);
    static NiSourceTexture*
    CreateFromPixelData(NiPixelData* pkPixels,
                        const NiTextureFormatPrefs& kPrefs = NiTextureFormatPrefs::ms_kDefault);

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void AfterLoad() override;

    // The first device copy's size, else level 0 of the pixel data, else 0.
    unsigned int GetWidth() const override;
    unsigned int GetHeight() const override;
    // Reads the resolved file through the installed image reader (none when it fails).
    virtual void LoadPixelDataFromFile();
    virtual void DestroyAppPixelData();

    const char* GetFileName() const { return m_pcFileName; }
    const char* GetResolvedFileName() const { return m_pcResolvedName; }
    NiPixelData* GetSourcePixelData() const { return m_spPixelData; }
    bool GetStatic() const { return m_ucStatic != 0; }
    void SetStatic(bool bStatic) { m_ucStatic = bStatic ? 1 : 0; }

    static bool GetPrepareAtCreation();
    static void SetPrepareAtCreation(bool bPrepare);
    static void SetImageReader(ImageReader pfnReader);
    static ImageReader GetImageReader();

private:
    void SetNames(const char* pcFileName);
    // Asks each renderer for its device copy; false at the first failure.
    bool PrepareOnRenderers();
    static NiSourceTexture* FinishCreation(NiSourceTexture* pkTexture);

    char* m_pcFileName;
    char* m_pcResolvedName;
    NiPointer<NiPixelData> m_spPixelData;
    unsigned char m_ucStatic;
};

typedef NiPointer<NiSourceTexture> NiSourceTexturePtr;
