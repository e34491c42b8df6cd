// Image files: every reader (Targa, BMP, SGI, DDS, ".nif" pixel data) reads the same bytes,
// header first, then the whole image; pixel data that comes out must hold its levels. The same
// bytes are then loaded by file name as the client's textures are (scrambled, from the engine's
// base folder), under each picture ending, through the application's image converter.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/engines/textures/c_xni_texture.h"

#include "libs/engine/core/image/NiBmpFileReader.h"
#include "libs/engine/core/image/NiDdsFileReader.h"
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/image/NiImageBytes.h"
#include "libs/engine/core/image/NiNifPixelReader.h"
#include "libs/engine/core/image/NiSgiFileReader.h"
#include "libs/engine/core/image/NiTargaFileReader.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

namespace
{
// The engine's files by name come from its base folder, scrambled as the game keeps them: a
// folder of this process made the base folder.
struct texture_folder
{
    FuzzScratchFolder scratch{"image"};
    texture_folder()
    {
        NiEngineStartup();
        NiFile::ClosePack();
        NiFile::OpenPack("no_such.pack", scratch.Path().string().c_str(), nullptr);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const texture_folder sFolder;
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

    // The application's converter reads the picture files by name; a new one for each input,
    // since a converter keeps every image it read under its file name and these names repeat.
    NiImageConverter::SetCurrent(new NiExtendedImageConverter);
    bool bReadByName = false;
    for (const char* pcName : {"texture.tga", "texture.bmp", "texture.dds", "texture.sgi"})
    {
        {
            QNVXORFileStream kFile;
            KV_FUZZ_CHECK(kFile.OpenWrite((sFolder.scratch.Path() / pcName).string().c_str()));
            if (aSize > 0)
                KV_FUZZ_CHECK(kFile.Write(aData, static_cast<int>(aSize)));
        }
        c_xni_texture kTexture;
        // The pixels are read when a renderer first needs them; without one, asked for here.
        if (kTexture.load(pcName, 32) == 0 && kTexture.get_texture())
        {
            kTexture.get_texture()->LoadPixelDataFromFile();
            if (NiPixelData* pkPixels = kTexture.get_texture()->GetSourcePixelData())
            {
                KV_FUZZ_CHECK(pkPixels->GetNumMipmapLevels() > 0 && kTexture.get_texture()->GetWidth() > 0);
                bReadByName = true;
            }
        }
        kTexture.release(1);
    }
    // A seed's picture is read by name under its own ending at least.
    KV_FUZZ_SEED_REACHED(bReadByName);
    return 0;
}
