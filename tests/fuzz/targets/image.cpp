// Image files: every reader (Targa, BMP, SGI, DDS, ".nif" pixel data) reads the same bytes,
// header first, then the whole image; pixel data that comes out must hold its levels. The same
// bytes are then loaded by file name as the client's textures are, under each picture ending,
// through the engine's reader by file name.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/engines/textures/c_xni_texture.h"

#include "libs/engine/core/image/NiBmpFileReader.h"
#include "libs/engine/core/image/NiDdsFileReader.h"
#include "libs/engine/core/image/NiImageBytes.h"
#include "libs/engine/core/image/NiNifPixelReader.h"
#include "libs/engine/core/image/NiSgiFileReader.h"
#include "libs/engine/core/image/NiTargaFileReader.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/object/NiPointer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const bool sStarted = (NiEngineStartup(), true);
    (void)sStarted;
    NiTargaFileReader kTarga;
    NiBmpFileReader kBmp;
    NiSgiFileReader kSgi;
    NiDdsFileReader kDds;
    NiNifPixelReader kNif;
    NiImageFileReader* apkReaders[] = {&kTarga, &kBmp, &kSgi, &kDds, &kNif};
    bool bRead = false;
    for (NiImageFileReader* pkReader : apkReaders)
    {
        NiImageBytes kHeaderBytes;
        kHeaderBytes.Assign(aData, aSize);
        unsigned int uiWidth = 0, uiHeight = 0;
        NiPixelFormat kFormat;
        bool bMipmap = false;
        if (pkReader->ReadHeaderBytes(kHeaderBytes, uiWidth, uiHeight, kFormat, bMipmap))
            KV_FUZZ_CHECK(NiImageFileReader::SizeIsSane(uiWidth, uiHeight));
        NiImageBytes kBytes;
        kBytes.Assign(aData, aSize);
        NiPointer<NiPixelData> spPixels = pkReader->ReadBytes(kBytes, nullptr);
        if (spPixels)
            KV_FUZZ_CHECK(spPixels->GetNumMipmapLevels() > 0);
        bRead = bRead || spPixels != nullptr;
    }
    KV_FUZZ_SEED_REACHED(bRead);

    for (const char* pcName : {"texture.tga", "texture.bmp", "texture.dds", "texture.sgi"})
    {
        FuzzScratchFile kFile(pcName);
        KV_FUZZ_CHECK(kFile.Write(aData, aSize));
        c_xni_texture kTexture;
        // The pixels are read when a renderer first needs them; without one, asked for here.
        if (kTexture.load(kFile.Path().c_str(), 32) == 0 && kTexture.get_texture())
        {
            kTexture.get_texture()->LoadPixelDataFromFile();
            if (NiPixelData* pkPixels = kTexture.get_texture()->GetSourcePixelData())
                KV_FUZZ_CHECK(pkPixels->GetNumMipmapLevels() > 0 && kTexture.get_texture()->GetWidth() > 0);
        }
        kTexture.release(1);
    }
    return 0;
}
