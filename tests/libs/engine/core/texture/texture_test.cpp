// Source textures and the texturing property: creation and the renderers' device copies, sizes,
// file records of every version (external files found through the pack, embedded pixel data,
// one texture per file name), the map count bound, clones and viewer lines.
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tests/libs/engine/core/scene_test_support.h"
#include "tests/libs/engine/core/test_objects.h"

#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiBltSource.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiRenderedTexture.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/foundation/pack/QNVPackWriter.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace
{

// Reports a size that neither a file name nor pixel data in this test could supply, so seeing 32 x
// 16 proves that the texture asked its renderer data.
class FixedRendererData : public NiTextureRendererData
{
public:
    unsigned int GetWidth() const override { return 32; }
    unsigned int GetHeight() const override { return 16; }
};

// The counted pointer keeps the object alive on its own. The caller supplies the stream, so it
// decides when the stream's hold on the objects ends. A refused load gives null.
NiPointer<NiObject> LoadFirst(const std::vector<unsigned char>& kBytes, NiStream& kStream)
{
    MemoryBinaryStream kIn(kBytes);
    if (!kStream.Load(&kIn))
        return nullptr;
    return kStream.GetObjectAt(0);
}

// A node with a texturing property: an external base map, a bump map, and a decal over
// embedded palettised pixels.
NiNode* BuildTexturedNode()
{
    // Returned without a reference held, so the caller has to put the node into a counted pointer.
    // The values set here, such as the compressed layout, palette entry 1 and pixel 5, are the
    // ones the tests look at again after loading.
    NiNode* pkNode = new NiNode;
    pkNode->SetName("pitch");
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    NiTextureFormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTextureFormatPrefs::COMPRESSED;
    pkBase->m_spTexture = NiSourceTexture::CreateFromFile("tex\\grass.tga", kPrefs);
    pkBase->m_eClamp = NiTexturingProperty::CLAMP_S_WRAP_T;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    NiTexturingProperty::BumpMap* pkBump = new NiTexturingProperty::BumpMap;
    pkBump->m_fLumaScale = 2.0f;
    pkBump->m_spTexture = NiSourceTexture::CreateFromFile("tex\\grass_bump.tga");
    pkTexturing->SetMap(NiTexturingProperty::BUMP_INDEX, pkBump);
    NiPixelData* pkPixels = new NiPixelData(8, 8, NiPixelFormat::PAL8, 0);
    NiPalette::PaletteEntry akEntries[256];
    akEntries[1].m_ucGreen = 200;
    pkPixels->SetPalette(new NiPalette(false, akEntries));
    // Pixel 5 refers to palette entry 1, the one given a green value above, so both the pixel and
    // the palette carry something worth comparing.
    pkPixels->GetPixels()[5] = 1;
    NiTexturingProperty::Map* pkDecal = new NiTexturingProperty::Map;
    pkDecal->m_spTexture = NiSourceTexture::CreateFromPixelData(pkPixels);
    pkDecal->m_uiTexCoord = 1;
    // The first decal slot is number 6, right after the bump map in 5; the tests below read it
    // back with GetMap(6).
    pkTexturing->SetMap(NiTexturingProperty::DECAL_BASE, pkDecal);
    pkNode->AddProperty(pkTexturing);
    return pkNode;
}

NiTexturingProperty* TexturingOf(NiObject* pkObject)
{
    // Gives null for an object that cannot carry properties and for one without a texturing
    // property. The static cast holds because the search is by that property type.
    NiAVObject* pkAV = NiDynamicCast<NiAVObject>(pkObject);
    return pkAV ? static_cast<NiTexturingProperty*>(pkAV->FindPropertyByType(NiProperty::TEXTURING))
                : nullptr;
}

// The listed objects among the given ones, in list order.
template <class T>
std::vector<T*> ListedAmong(const std::vector<T*>& kMine)
{
    // The list is global and may hold objects made elsewhere, so only those passed in are kept.
    // The given pointers are compared but never followed, which lets a caller pass addresses of
    // objects already freed.
    std::vector<T*> kOrder;
    for (T* pkItem = T::GetListHead(); pkItem; pkItem = pkItem->GetListNext())
        if (std::find(kMine.begin(), kMine.end(), pkItem) != kMine.end())
            kOrder.push_back(pkItem);
    return kOrder;
}

// Makes three, drops the middle and the newest, makes a fourth: the global list holds them
// oldest first throughout.
template <class T, class TMake>
void CheckGlobalListOrder(TMake kMake)
{
    // The three are made one after another from left to right, which fixes the order expected
    // below.
    NiPointer<T> spA = kMake(), spB = kMake(), spC = kMake();
    CHECK(ListedAmong<T>({spA, spB, spC}) == std::vector<T*>{spA, spB, spC});
    // Plain addresses are kept so the list can be searched for the two objects after they are
    // freed. Dropping the newest before making the fourth checks that the end of the list is put
    // right when its last member leaves.
    T* pkB = spB;
    T* pkC = spC;
    spB = nullptr;
    spC = nullptr;
    NiPointer<T> spD = kMake();
    // If the fourth object happens to reuse a freed address, the result is still correct, because
    // the walk goes over the list and takes each member at most once.
    CHECK(ListedAmong<T>({spA, pkB, pkC, spD}) == std::vector<T*>{spA, spD});
}

} // namespace

TEST_SUITE("textures")
{
    TEST_CASE("textures, blit sources and palettes are listed oldest first, and leave the list when freed")
    {
        StartEngine();
        CheckGlobalListOrder<NiTexture>([] { return new NiSourceTexture; });
        CheckGlobalListOrder<NiBltSource>([] { return new NiBltSource; });
        CheckGlobalListOrder<NiPalette>([] { return new NiPalette; });
    }

    TEST_CASE(
        "creation asks every renderer for its device copy only while the switch is on, and fails with it")
    {
        StartEngine();
        // Taken before the renderers exist and compared at the end, after all of them and the
        // textures are released, so any object still alive shows up as a difference.
        const int iLive = NiRefObject::GetTotalObjectCount();
        // Creating a renderer is enough for textures to find it; the test registers nothing. The
        // tags tell the log lines of the two apart.
        NiPointer<RecordingRenderer> spFirst = new RecordingRenderer;
        spFirst->m_kTag = "first";
        NiPointer<RecordingRenderer> spSecond = new RecordingRenderer;
        spSecond->m_kTag = "second";
        {
            NiPointer<NiSourceTexture> spTexture = NiSourceTexture::CreateFromFile("ball.tga");
            REQUIRE(spTexture);
            CHECK(spFirst->m_kLog == Log{"CreateSourceTextureRendererData first"});
            CHECK(spSecond->m_kLog == Log{"CreateSourceTextureRendererData second"});
            CHECK(std::string(spTexture->GetFileName()) == "ball.tga");
            // A texture known only by its file name has no pixels to measure, so its size is 0
            // until renderer data is added.
            CHECK(spTexture->GetWidth() == 0);
            CHECK(spTexture->GetHeight() == 0);
            spTexture->AddRendererData(new FixedRendererData);
            CHECK(spTexture->GetWidth() == 32);
            CHECK(spTexture->GetHeight() == 16);
        }
        spFirst->Clear();
        spSecond->Clear();
        // From here on the first renderer refuses. Creation then returns null, not a texture that
        // one renderer lacks.
        spFirst->m_bTextureDataOk = false;
        CHECK(NiSourceTexture::CreateFromFile("ball.tga") == nullptr);
        CHECK(spSecond->m_kLog.empty()); // the first failure ends the round

        // The switch applies to the whole process, so it is turned back on right after the
        // creation, before any check can end the test. The first renderer is still set to refuse;
        // that the texture is made anyway shows that it was not asked.
        NiSourceTexture::SetPrepareAtCreation(false);
        spFirst->Clear();
        NiPointer<NiSourceTexture> spPlain =
            NiSourceTexture::CreateFromPixelData(new NiPixelData(64, 32, NiPixelFormat::RGB24));
        NiSourceTexture::SetPrepareAtCreation(true);
        REQUIRE(spPlain);
        CHECK(spFirst->m_kLog.empty());
        // With no renderer data, the size comes from the pixel data.
        CHECK(spPlain->GetWidth() == 64);
        CHECK(spPlain->GetHeight() == 32);
        // The pointers are cleared by hand because the count below runs before they would go out
        // of scope.
        spPlain = nullptr;
        spFirst = nullptr;
        spSecond = nullptr;
        CHECK(NiRefObject::GetTotalObjectCount() == iLive);
    }

    TEST_CASE("textures, pixel data and palettes written at 4.2.2.0 load and equal the original")
    {
        StartEngine();
        NiPointer<NiNode> spNode = BuildTexturedNode();
        NiStream kStream;
        // The stream stays in scope for the rest of the test, alongside the counted pointer to the
        // node.
        NiPointer<NiObject> spLoaded = LoadFirst(SaveToBytes(spNode), kStream);
        REQUIRE(spLoaded);
        CHECK(spLoaded->EqualTo(spNode));
        NiTexturingProperty* pkTexturing = TexturingOf(spLoaded);
        REQUIRE(pkTexturing);
        CHECK(pkTexturing->IsMultiTexture());
        CHECK(pkTexturing->GetDecalCount() == 1);
        NiSourceTexture* pkBase = NiDynamicCast<NiSourceTexture>(pkTexturing->GetMap(0)->m_spTexture.Get());
        REQUIRE(pkBase);
        CHECK(pkBase->GetFormatPrefs().m_ePixelLayout == NiTextureFormatPrefs::COMPRESSED);
        NiSourceTexture* pkDecal = NiDynamicCast<NiSourceTexture>(pkTexturing->GetMap(6)->m_spTexture.Get());
        REQUIRE(pkDecal);
        REQUIRE(pkDecal->GetSourcePixelData());
        REQUIRE(pkDecal->GetSourcePixelData()->GetPalette());
        // Follows the whole chain of links: property, decal map, source texture, pixel data,
        // palette and finally the entry set when the node was built.
        CHECK(pkDecal->GetSourcePixelData()->GetPalette()->GetEntries()[1].m_ucGreen == 200);
        CHECK(pkDecal->GetWidth() == 8);

        // A different file name or pixel makes the scenes differ.
        pkDecal->GetSourcePixelData()->GetPixels()[5] = 2;
        // The change of pixel 5 from 1 to 2 was made in the loaded scene only. The comparison must
        // therefore reach from the node right down to the pixels of an embedded texture.
        CHECK_FALSE(spLoaded->EqualTo(spNode));
    }

    TEST_CASE("an external texture is found through the pack, and two records of one file give one texture")
    {
        StartEngine();
        NiPointer<NiNode> spRoot = new NiNode;
        // Each child gets a texturing property of its own for the same file name, so the sharing
        // checked below does not come from a shared property.
        for (const char* pcName : {"home", "away"})
        {
            NiNode* pkChild = new NiNode;
            pkChild->SetName(pcName);
            pkChild->AddProperty(new NiTexturingProperty("tex\\shirt.tga"));
            spRoot->AttachChild(pkChild);
        }
        const std::vector<unsigned char> kScene = SaveToBytes(spRoot);
        QNVPackWriter kPack;
        REQUIRE(kPack.AddData("scenes\\teams.nif", kScene.data(), static_cast<int>(kScene.size())));
        // The scene names the file as tex\shirt.tga, relative to its own folder, so the entry lies
        // under scenes\. The five bytes are no image: finding a texture does not depend on reading
        // a picture from it.
        REQUIRE(kPack.AddData("scenes\\tex\\shirt.tga", "image", 5));
        REQUIRE(kPack.Write("texture_test.pack", true));
        NiFile::ClosePack();
        REQUIRE(NiFile::OpenPack("texture_test.pack", "", nullptr));
        NiStream kStream;
        // The result is kept so that the pack is closed and its file removed before a failed load
        // can end the test. Closing comes first, since Windows can refuse to delete a file that is
        // still open.
        const bool bLoaded = kStream.LoadFile("scenes\\teams.nif");
        NiFile::ClosePack();
        remove("texture_test.pack");
        REQUIRE(bLoaded);
        NiNode* pkRoot = NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
        REQUIRE(pkRoot);
        CHECK(pkRoot->EqualTo(spRoot));
        NiTexture* pkHome = TexturingOf(pkRoot->GetAt(0))->GetMap(0)->m_spTexture;
        NiTexture* pkAway = TexturingOf(pkRoot->GetAt(1))->GetMap(0)->m_spTexture;
        REQUIRE(pkHome);
        // Compares the pointers, because two equal textures would not be enough: both properties
        // must refer to the same object.
        CHECK(pkHome == pkAway);
        NiSourceTexture* pkShirt = static_cast<NiSourceTexture*>(pkHome);
        CHECK(std::string(pkShirt->GetFileName()) == "tex\\shirt.tga");
        // The name as written in the scene is kept unchanged, and the name under which the file
        // was found is stored beside it: "scenes\" from the scene's folder plus "tex\shirt.tga".
        CHECK(std::string(pkShirt->GetResolvedFileName()) == "scenes\\tex\\shirt.tga");
        CHECK(pkRoot->GetAt(0)->FindPropertyByType(NiProperty::TEXTURING) != nullptr);
        CHECK(TexturingOf(pkRoot->GetAt(0))->GetMap(0)->m_eFilter == NiTexturingProperty::FILTER_BILERP);
    }

    TEST_CASE("older records: 4.0.0.2 maps with 4-byte flags and 2 extra bytes, a bump map, the pixel layout "
              "of 3.3.0.11")
    {
        StartEngine();
        struct Case
        {
            // The version has one byte for each part, so 0x0303000B is 3.3.0.11. Both records
            // store a pixel layout of 4; the older version's value has to arrive as 5, the newer
            // one's unchanged.
            unsigned int uiVersion;
            unsigned int uiLayoutLoaded;
        };
        for (const Case& kCase : {Case{0x04000002, 4}, Case{0x0303000B, 5}})
        {
            CAPTURE(kCase.uiVersion);
            const unsigned int uiV = kCase.uiVersion;
            const bool bBumpSlot = uiV >= 0x0303000D;
            RecordBytes k;
            // Object 0 is the node, with a property link to 1; object 1 is the texturing property,
            // and object 2 the source texture its first map links to.
            k.Header(uiV, 3).Str("NiNode").AVObject(uiV, 0, {1}).Links({}).Links({});
            k.Str("NiTexturingProperty").PlainNET().U16(0).I32(0).U32(7);
            // Seven map entries, of which the first and the sixth are present. These versions
            // write the presence flag in 4 bytes.
            for (unsigned int i = 0; i < 7; ++i)
            {
                const bool bPresent = i == 0 || i == 5;
                k.U32(bPresent ? 1 : 0);
                if (!bPresent)
                    continue;
                // In order: texture link, clamp, filter, texture coordinate set, L, K and two
                // extra bytes. 0xFFB5 read as a signed 16-bit number is -75, as checked below. The
                // extra 0xABCD has to be skipped, or everything after it shifts by two bytes.
                k.I32(i == 0 ? 2 : -1).I32(1).I32(2).U32(i).U16(3).U16(0xFFB5).U16(0xABCD);
                // The six bump values are written only where the version has a bump slot. In the
                // older version the sixth entry is an ordinary map and ends with the extra bytes.
                if (i == 5 && bBumpSlot)
                    k.F32(1.5f).F32(0.25f).F32(1).F32(0).F32(0).F32(1);
            }
            k.Str("NiSourceTexture").PlainNET().U8(1).Str("old.tga").U32(4).U32(1).U32(2).U8(0);
            k.U32(1).I32(0);
            NiStream kStream;
            NiPointer<NiObject> spLoaded = LoadFirst(k.m_kBytes, kStream);
            REQUIRE(spLoaded);
            NiTexturingProperty* pkTexturing = TexturingOf(spLoaded);
            REQUIRE(pkTexturing);
            CHECK(pkTexturing->GetApplyMode() == 0);
            const NiTexturingProperty::Map* pkBase = pkTexturing->GetMap(0);
            REQUIRE(pkBase);
            CHECK(pkBase->m_eClamp == 1);
            CHECK(pkBase->m_eFilter == 2);
            CHECK(pkBase->m_sL == 3);
            CHECK(pkBase->m_sK == -75);
            NiSourceTexture* pkTexture = NiDynamicCast<NiSourceTexture>(pkBase->m_spTexture.Get());
            REQUIRE(pkTexture);
            CHECK(pkTexture->GetFormatPrefs().m_ePixelLayout == kCase.uiLayoutLoaded);
            CHECK(pkTexture->GetFormatPrefs().m_eAlphaFormat == 2);
            CHECK_FALSE(pkTexture->GetStatic());
            // Without a bump slot the sixth entry is the first decal map.
            const unsigned int uiSixth = bBumpSlot ? 5 : 6;
            // The coordinate set was written as the entry's own number, so 5 proves that this map
            // came from the sixth entry, even where it was moved to slot 6.
            REQUIRE(pkTexturing->GetMap(uiSixth));
            CHECK(pkTexturing->GetMap(uiSixth)->m_uiTexCoord == 5);
            if (bBumpSlot)
            {
                const auto* pkBump =
                    dynamic_cast<const NiTexturingProperty::BumpMap*>(pkTexturing->GetMap(5));
                REQUIRE(pkBump);
                CHECK(pkBump->m_fLumaScale == 1.5f);
                CHECK(pkBump->m_fBumpMat11 == 1.0f);
            }
            // With a bump slot the sixth entry is the bump map and no decal is left; without one
            // the same entry counts as the one decal.
            CHECK(pkTexturing->GetDecalCount() == (bBumpSlot ? 0u : 1u));
        }
    }

    TEST_CASE("a texturing record whose map count outruns the record is refused")
    {
        StartEngine();
        // In this version a presence flag is a single byte and seven follow, so 8 is one too many.
        // The larger counts must be refused as well, before they are taken for the size of an
        // array.
        for (unsigned int uiCount : {8u, 0x10000u, 0xFFFFFFFFu})
        {
            CAPTURE(uiCount);
            RecordBytes k;
            k.Header(0x04020200, 1).Str("NiTexturingProperty").PlainNET().U16(0).I32(2).U32(uiCount);
            for (int i = 0; i < 7; ++i)
                k.U8(0);
            k.U32(1).I32(0);
            NiStream kStream;
            CHECK(LoadFirst(k.m_kBytes, kStream) == nullptr);
            CHECK(NiStream::GetErrorCode() == NiStream::BAD_RECORD);
        }
    }

    TEST_CASE("a cloned texturing property shares its textures; viewer lines title the base map as a decal")
    {
        StartEngine();
        NiPointer<NiTexturingProperty> spTexturing = new NiTexturingProperty("ball.tga");
        NiTexture* pkTexture = spTexturing->GetMap(0)->m_spTexture;
        REQUIRE(pkTexture);
        // Taken before cloning, so the check below can show that the copied map adds exactly one
        // reference to the same texture.
        const unsigned int uiCount = pkTexture->GetRefCount();
        NiPointer<NiObject> spCopy = spTexturing->Clone();
        NiTexturingProperty* pkCopy = NiDynamicCast<NiTexturingProperty>(spCopy.Get());
        REQUIRE(pkCopy);
        CHECK(pkCopy->GetMap(0)->m_spTexture == pkTexture);
        CHECK(pkTexture->GetRefCount() == uiCount + 1);
        CHECK(pkCopy->EqualTo(spTexturing));

        const std::vector<std::string> kLines = DescribeToStrings(*spTexturing);
        const auto itTitle = std::find(kLines.begin(), kLines.end(), "MultiTexture Decal Map = 0");
        REQUIRE(itTitle != kLines.end());
        // The search starts at the title, so the filter line has to come after it. The two blanks
        // before the equals sign are part of the text.
        CHECK(std::find(itTitle, kLines.end(), "m_eFilter  = FILTER_BILERP") != kLines.end());
    }

    TEST_CASE("rendered textures need a renderer and power-of-two sides, and are saved as a placeholder file")
    {
        StartEngine();
        const int iLive = NiRefObject::GetTotalObjectCount();
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        struct Case
        {
            unsigned int uiWidth, uiHeight;
            bool bRenderer, bMade;
        };
        // One case succeeds and each of the others breaks one condition: a width of 0, a width
        // that is not a power of two, and no renderer. As only 256 x 128 is ever made, the sizes
        // checked inside the loop can be fixed numbers.
        for (const Case& k : {Case{256, 128, true, true}, Case{0, 64, true, false},
                              Case{100, 64, true, false}, Case{64, 64, false, false}})
        {
            CAPTURE(k.uiWidth);
            NiPointer<NiRenderedTexture> spTexture =
                NiRenderedTexture::Create(k.uiWidth, k.uiHeight, k.bRenderer ? spRenderer.Get() : nullptr);
            CHECK((spTexture != nullptr) == k.bMade);
            if (spTexture)
            {
                CHECK(spTexture->GetWidth() == 256);
                CHECK(spTexture->GetHeight() == 128);
            }
        }
        // A renderer that refuses must also give null, even with valid sides. It is set back
        // afterwards because the save test below needs a texture.
        spRenderer->m_bTextureDataOk = false;
        CHECK(NiRenderedTexture::Create(64, 64, spRenderer) == nullptr);
        spRenderer->m_bTextureDataOk = true;

        NiPointer<NiNode> spNode = new NiNode;
        NiTexturingProperty* pkTexturing = new NiTexturingProperty;
        NiTexturingProperty::Map* pkMap = new NiTexturingProperty::Map;
        pkMap->m_spTexture = NiRenderedTexture::Create(64, 64, spRenderer);
        pkTexturing->SetMap(0, pkMap);
        spNode->AddProperty(pkTexturing);
        {
            NiStream kStream;
            // The block ends the life of the stream and the loaded scene before the objects are
            // counted at the end of the test.
            NiPointer<NiObject> spLoaded = LoadFirst(SaveToBytes(spNode), kStream);
            REQUIRE(spLoaded);
            NiSourceTexture* pkPlaceholder =
                NiDynamicCast<NiSourceTexture>(TexturingOf(spLoaded)->GetMap(0)->m_spTexture.Get());
            REQUIRE(pkPlaceholder);
            CHECK(std::string(pkPlaceholder->GetFileName()) == "does_not_exist.tga");
        }
        spNode = nullptr;
        // The renderer goes after the node, whose texture was made with it. The count below is an
        // upper limit because an earlier save in the same process may already have made the
        // placeholder, which is then part of the starting count.
        spRenderer = nullptr;
        // The placeholder itself lives until the program exits.
        CHECK(NiRefObject::GetTotalObjectCount() <= iLive + 1);
    }

    TEST_CASE(
        "blit sources: an external record does not upset the links after it; embedded pixels round-trip")
    {
        StartEngine();
        NiPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
        const unsigned int uiV = 0x04020200;
        RecordBytes k;
        // The external record ends with the file name and carries no link. If the loader expected
        // one here, the node's property link to object 2 would be matched with the wrong entry and
        // the alpha property would not be found.
        k.Header(uiV, 3).Str("NiBltSource").U8(1).Str("cursor.tga");
        k.Str("NiNode").AVObject(uiV, 0, {2}).Links({}).Links({});
        k.Str("NiAlphaProperty").PlainNET().U16(0x00ED).U8(128);
        // Lists objects 0 and 1 as top-level ones; the alpha property is reached through the node
        // alone.
        k.U32(2).I32(0).I32(1);
        NiStream kStream;
        MemoryBinaryStream kIn(k.m_kBytes);
        REQUIRE(kStream.Load(&kIn));
        NiBltSource* pkExternal = NiDynamicCast<NiBltSource>(kStream.GetObjectAt(0));
        REQUIRE(pkExternal);
        CHECK(std::string(pkExternal->GetFileName()) == "cursor.tga");
        CHECK(pkExternal->GetWidth() == 0);
        NiNode* pkNode = NiDynamicCast<NiNode>(kStream.GetObjectAt(1));
        REQUIRE(pkNode);
        CHECK(pkNode->FindPropertyByType(NiProperty::ALPHA) != nullptr);
        // Loading must ask for the device copy exactly once. One kind of line is counted, so other
        // calls in the log do not matter.
        CHECK(std::count(spRenderer->m_kLog.begin(), spRenderer->m_kLog.end(),
                         "CreateBltSourceRendererData") == 1);

        NiPointer<NiBltSource> spEmbedded = new NiBltSource;
        spEmbedded->SetPixelData(new NiPixelData(32, 8, NiPixelFormat::RGBA32));
        NiStream kSecond;
        NiPointer<NiObject> spLoaded = LoadFirst(SaveToBytes(spEmbedded), kSecond);
        NiBltSource* pkLoaded = NiDynamicCast<NiBltSource>(spLoaded.Get());
        REQUIRE(pkLoaded);
        CHECK(pkLoaded->EqualTo(spEmbedded));
        REQUIRE(pkLoaded->GetPixelData());
        // Compares the pixel data directly as well, so the check does not rest on the blit
        // source's own comparison alone.
        CHECK(pkLoaded->GetPixelData()->EqualTo(spEmbedded->GetPixelData()));
        CHECK(pkLoaded->GetWidth() == 32);
    }

    TEST_CASE(
        "truncated and mutated files with textures, pixel data and palettes fail cleanly and leak nothing")
    {
        StartEngine();
        // The default properties outlive the test, so they are created before the objects are
        // counted; made later, they would look like a leak.
        NiPropertyState::CreateDefaultProperties();
        std::vector<unsigned char> kFull;
        {
            // The scene is released at the end of this block, leaving only its bytes, so it is not
            // part of the count taken next.
            NiPointer<NiNode> spNode = BuildTexturedNode();
            kFull = SaveToBytes(spNode);
        }
        const int iLiveBefore = NiRefObject::GetTotalObjectCount();
        // Tries every shorter length, starting with the empty file. Each has to be refused,
        // because even the last bytes, which name the top-level object, are needed.
        for (size_t uiLength = 0; uiLength < kFull.size(); ++uiLength)
        {
            CAPTURE(uiLength);
            NiStream kStream;
            MemoryBinaryStream kIn(
                std::vector<unsigned char>(kFull.begin(), kFull.begin() + static_cast<long>(uiLength)));
            REQUIRE_FALSE(kStream.Load(&kIn));
        }
        REQUIRE(NiRefObject::GetTotalObjectCount() == iLiveBefore);

        unsigned int uiSeed = 4711;
        // A small generator with a fixed seed, so every run makes the same changes and a failure
        // can be repeated. The lowest 8 bits are dropped, since they repeat quickly in a generator
        // of this kind; 24 bits remain.
        auto Next = [&uiSeed]()
        {
            uiSeed = uiSeed * 1103515245u + 12345u;
            return (uiSeed >> 8) & 0xFFFFFF;
        };
        // The first 40 bytes are never changed, so the changes go into the records and not into
        // the very start of the file.
        const size_t uiBodyStart = 40;
        for (int iRun = 0; iRun < 3000; ++iRun)
        {
            std::vector<unsigned char> kCopy = kFull;
            // Makes 1 to 4 changes to a file. Each replaces a byte, flips a single bit, or sets a
            // byte to one of the extremes 0x00 and 0xFF, which tend to turn counts and links into
            // limit values.
            const int iChanges = 1 + static_cast<int>(Next() % 4);
            for (int i = 0; i < iChanges; ++i)
            {
                const size_t uiAt = uiBodyStart + Next() % (kCopy.size() - uiBodyStart);
                switch (Next() % 3)
                {
                    case 0: kCopy[uiAt] = static_cast<unsigned char>(Next()); break;
                    case 1: kCopy[uiAt] ^= static_cast<unsigned char>(1u << (Next() % 8)); break;
                    default: kCopy[uiAt] = (Next() & 1) ? 0xFF : 0x00; break;
                }
            }
            {
                NiStream kStream;
                MemoryBinaryStream kIn(kCopy);
                // A changed file may load or be refused; either is accepted. If it loads, each
                // object is compared with itself, which makes the code walk through what was
                // loaded. The result is ignored, as a changed float can be a NaN, which does not
                // equal itself.
                if (kStream.Load(&kIn))
                {
                    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
                    {
                        if (NiObject* pkObject = kStream.GetObjectAt(i))
                            pkObject->EqualTo(pkObject);
                    }
                }
            }
            // Counted after every run, once the stream has gone out of scope, so the first file
            // that leaves an object behind ends the test right there.
            REQUIRE(NiRefObject::GetTotalObjectCount() == iLiveBefore);
        }
    }
}
