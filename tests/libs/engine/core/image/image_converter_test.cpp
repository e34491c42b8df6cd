/*
 * Reads image files through NiExtendedImageConverter and the plain NiImageConverter and compares
 * the pixels with the picture each fixture was made from. ImageFolder writes the fixtures to a
 * scratch folder and makes it the engine's base folder, so the converters are given names relative
 * to it. The cases cover the cache, the choice of reader by extension, pixel data inside NIF
 * files, and textures that load through the current converter. The base folder and the current
 * converter are shared by the whole program, so the order in which they are set matters.
 */
#include "libs/engine/core/image/NiExtendedImageConverter.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/TestWorkFolder.h"
#include "tests/libs/engine/core/image/image_test_support.h"

#include <doctest/doctest.h>

using namespace ImageForge;

namespace
{
// Engine files are read from the resource base folder, scrambled like every loose game file.
// The folder is made the base folder for the life of the object.
class ImageFolder : public TestScratchFolder
{
public:
    explicit ImageFolder(const char* pcName)
        : TestScratchFolder(pcName)
    {
        NiFile::OpenPack("no_such.pack", (std::string("scratch/") + pcName).c_str(), nullptr);
    }
    // The folder set before the constructor ran is not remembered, so two of these objects must
    // not be alive at the same time.
    ~ImageFolder() { NiFile::OpenPack("no_such.pack", "", nullptr); }

    // Writes the file under the name and answers the name.
    std::string Put(const std::string& kName, Bytes kFile) const
    {
        // Scrambles in place, which is why the bytes are taken by value: the caller's fixture
        // stays as it was. The file is written to the full path, but the bare name is answered
        // because the converters look it up under the base folder.
        QNVXORFileStream::Scramble(kFile.data(), static_cast<int>(kFile.size()), 0);
        REQUIRE(WriteFile(Path(kName).string(), kFile));
        return kName;
    }

    // Each object passed becomes a top-level object of the stream, in the order given. NiStream
    // writes the file itself, so Put and its scrambling are not involved.
    std::string PutNif(const std::string& kName, std::initializer_list<NiObject*> kObjects) const
    {
        NiStream kStream;
        for (NiObject* pkObject : kObjects)
            kStream.InsertObject(pkObject);
        REQUIRE(kStream.SaveFile(Path(kName).string().c_str()));
        return kName;
    }
};
} // namespace

TEST_CASE("Two spellings of one path hit the converter's cache")
{
    ImageFolder kFolder("image_cache");
    std::filesystem::create_directories(kFolder.Path("data/tex"));
    const Picture kPicture = Pattern(4, 2);
    kFolder.Put("data/tex/a.tga", TgaTrueColour(kPicture, 24, false, false));

    NiExtendedImageConverter kConverter;
    // The file was written as data/tex/a.tga, so this first read already has to cope with
    // backslashes and capitals.
    NiPixelDataPtr spFirst = kConverter.ReadImageFile("Data\\Tex\\A.TGA", nullptr);
    REQUIRE(spFirst);
    CHECK(Level(*spFirst) == Channels(kPicture, 3));

    // Gone from the disk: only the cache can answer the other spellings.
    std::filesystem::remove(kFolder.Path("data/tex/a.tga"));
    const char* pcSecond = "data/tex/a.tga";
    // Compares pointers: the cache hands out the same object again, not an equal copy, so callers
    // share its pixels.
    CHECK(kConverter.ReadImageFile(pcSecond, nullptr) == spFirst);
    // The name holds two backslashes in a row, which must count as one separator.
    CHECK(kConverter.ReadImageFile("DATA\\Tex\\\\a.Tga", nullptr) == spFirst);

    // A new converter has its own cache.
    NiExtendedImageConverter kOther;
    // The null answer also confirms that the file is really gone, so the hits above cannot have
    // come from the disk.
    CHECK(kOther.ReadImageFile(pcSecond, nullptr) == nullptr);
}

TEST_CASE("The extended converter picks its reader by extension")
{
    ImageFolder kFolder("image_readers");
    const Picture kPicture = Pattern(8, 8);
    const std::string kTga = kFolder.Put("p.targa", TgaTrueColour(kPicture, 32, true, false));
    const std::string kBmp = kFolder.Put("p.bmp", BmpTrueColour(kPicture, 24, false));
    const std::string kSgi = kFolder.Put("p.rgba", Sgi(kPicture, 4, 1, true));
    // The DXT1 data is 8 bytes per 4 x 4 block: 32 for the four blocks of 8 x 8, then 8 for each
    // of 4 x 4, 2 x 2 and 1 x 1.
    const std::string kDds = kFolder.Put("p.dds", Dds("DXT1", 8, 8, 4, Bytes(32 + 8 + 8 + 8, 0x5A)));
    // These are the same bytes as p.targa, so a refusal can only come from the extension.
    const std::string kOdd = kFolder.Put("p.xyz", TgaTrueColour(kPicture, 32, true, false));
    // 50 bytes keep the 18-byte TGA header whole but cut into the 256 bytes of pixels, so the
    // failure comes after the header has been read.
    const std::string kBad = kFolder.Put("bad.tga", Truncated(TgaTrueColour(kPicture, 32, true, false), 50));
    const std::string kMissing = "missing.tga";

    NiExtendedImageConverter kConverter;
    NiPixelDataPtr spTga = kConverter.ReadImageFile(kTga.c_str(), nullptr);
    NiPixelDataPtr spBmp = kConverter.ReadImageFile(kBmp.c_str(), nullptr);
    NiPixelDataPtr spSgi = kConverter.ReadImageFile(kSgi.c_str(), nullptr);
    NiPixelDataPtr spDds = kConverter.ReadImageFile(kDds.c_str(), nullptr);
    REQUIRE(spTga);
    REQUIRE(spBmp);
    REQUIRE(spSgi);
    REQUIRE(spDds);
    CHECK(Level(*spTga) == Channels(kPicture, 4));
    CHECK(Level(*spBmp) == Channels(kPicture, 3));
    CHECK(Level(*spSgi) == Channels(kPicture, 4));
    CHECK(spDds->GetNumMipmapLevels() == 4);

    CHECK(kConverter.ReadImageFile(kOdd.c_str(), nullptr) == nullptr);
    CHECK(kConverter.ReadImageFile(kMissing.c_str(), nullptr) == nullptr);
    CHECK(kConverter.ReadImageFile(kBad.c_str(), nullptr) == nullptr);
    // A yes needs both a known extension and an existing file: p.xyz fails the first condition,
    // missing.tga the second.
    CHECK(kConverter.CanReadImageFile(kTga.c_str()));
    CHECK_FALSE(kConverter.CanReadImageFile(kOdd.c_str()));
    CHECK_FALSE(kConverter.CanReadImageFile(kMissing.c_str()));

    NiPixelFormat kFormat;
    bool bMipmap = false;
    unsigned int uiWidth = 0, uiHeight = 0;
    // The four results are passed by reference and hold meaning only after a true answer. They
    // start as false and 0, so the checks show that the call filled them.
    REQUIRE(kConverter.ReadImageFileInfo(kDds.c_str(), kFormat, bMipmap, uiWidth, uiHeight));
    CHECK(kFormat.GetFormat() == NiPixelFormat::FORMAT_DXT1);
    CHECK(bMipmap);
    CHECK(uiWidth == 8);
    CHECK(uiHeight == 8);
    // Ten bytes are less than a TGA header, so even the size cannot be found.
    const std::string kNoHeader =
        kFolder.Put("cut.tga", Truncated(TgaTrueColour(kPicture, 32, true, false), 10));
    CHECK_FALSE(kConverter.ReadImageFileInfo(kNoHeader.c_str(), kFormat, bMipmap, uiWidth, uiHeight));

    // The plain converter reads ".nif" pixel data only.
    NiImageConverter kPlain;
    CHECK(kPlain.ReadImageFile(kTga.c_str(), nullptr) == nullptr);
}

TEST_CASE("Pixel data stored in a NIF file is read when it is the only top-level object")
{
    NiEngineStartup();
    ImageFolder kFolder("image_nif");
    NiPixelDataPtr spPixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 0);
    // The full chain of 4 x 4, 2 x 2 and 1 x 1 takes (16 + 4 + 1) * 4 = 84 bytes. That is below
    // 256, so no byte value repeats and a shifted or swapped byte would show.
    for (unsigned int i = 0; i < spPixels->GetTotalSizeInBytes(); ++i)
        spPixels->GetPixels()[i] = static_cast<unsigned char>(i);
    const std::string kOne = kFolder.PutNif("one.nif", {spPixels});
    NiPixelDataPtr spOther = new NiPixelData(2, 2, NiPixelFormat::RGB24);
    const std::string kTwo = kFolder.PutNif("two.nif", {spPixels, spOther});

    NiImageConverter kPlain;
    NiPixelDataPtr spRead = kPlain.ReadImageFile(kOne.c_str(), nullptr);
    REQUIRE(spRead);
    // EqualTo compares contents, since the object read back is not the one that was saved.
    CHECK(spRead->EqualTo(spPixels));
    // With two pixel data objects at the top level the converter answers null instead of taking
    // the first.
    CHECK(kPlain.ReadImageFile(kTwo.c_str(), nullptr) == nullptr);

    NiPixelFormat kFormat;
    bool bMipmap = false;
    unsigned int uiWidth = 0, uiHeight = 0;
    REQUIRE(kPlain.ReadImageFileInfo(kOne.c_str(), kFormat, bMipmap, uiWidth, uiHeight));
    CHECK(kFormat == NiPixelFormat::RGBA32);
    CHECK(bMipmap);
    CHECK(uiWidth == 4);

    NiExtendedImageConverter kConverter;
    NiPixelDataPtr spExtended = kConverter.ReadImageFile(kOne.c_str(), nullptr);
    REQUIRE(spExtended);
    CHECK(spExtended->EqualTo(spPixels));
}

TEST_CASE("Source textures read their files through the current converter")
{
    ImageFolder kFolder("image_texture");
    const Picture kPicture = Pattern(2, 2);
    const std::string kPath = kFolder.Put("t.bmp", BmpTrueColour(kPicture, 32, false));

    NiImageConverter::SetCurrent(new NiExtendedImageConverter);
    {
        // The inner block lets go of this texture before the current converter is replaced and a
        // second texture is made from the same path.
        NiSourceTexturePtr spTexture = NiSourceTexture::CreateFromFile(kPath.c_str());
        REQUIRE(spTexture);
        spTexture->LoadPixelDataFromFile();
        REQUIRE(spTexture->GetSourcePixelData());
        CHECK(Level(*spTexture->GetSourcePixelData()) == Channels(kPicture, 4));
    }
    // The plain converter remains the current one after this case ends.
    NiImageConverter::SetCurrent(new NiImageConverter);
    NiSourceTexturePtr spPlain = NiSourceTexture::CreateFromFile(kPath.c_str());
    spPlain->LoadPixelDataFromFile();
    // No reader for the extension means the load leaves the texture without pixel data; the
    // texture object itself still exists.
    CHECK(spPlain->GetSourcePixelData() == nullptr);
}
