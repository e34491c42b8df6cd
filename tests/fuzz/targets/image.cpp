// Image files: every reader (Targa, BMP, SGI, DDS, ".nif" pixel data) reads the same bytes,
// header first, then the whole image; pixel data that comes out must hold its levels.
#include "tests/fuzz/FuzzSupport.h"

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
    return 0;
}
