/*
 * Generates the stadium and sky scenes from a parsed StadiumSource and writes them as two files.
 * The builders gather coloured quads in MeshParts objects, one for each mesh, and Build turns each
 * into a tri shape. The pitch is centred on the origin with x across, y towards the goals and z
 * up, and the ground parts are placed by adding distances outwards from the pitch edge in the same
 * order. WriteStadiumFiles drives it: it reads the source, builds and saves the stadium, then does
 * the same for the sky.
 */
#include "tools/scenetool/StadiumScene.h"

#include "tools/scenetool/SceneFiles.h"
#include "tools/scenetool/StadiumSource.h"

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiStencilProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"

#include <string>
#include <vector>


namespace
{
// Angles are in radians, so half of this is a quarter turn and twice this a full circle.
const float kHalfCircle = 3.1415927f;
// Without a gap in height the lines and the grass would lie in one plane and flicker against each
// other.
const float kLineLift = 0.03f;     // lines above the grass
const float kSurroundDrop = 0.1f;  // the ground beyond the outer boundary below the grass
// Must stay between the near and far distances of the sky camera, 2 and 1000.
const float kSkyRadius = 400.0f;
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Triangles gathered for one shape: vertices with colours and texture coordinates.
class MeshParts
{
public:
    // The corners go round the edge, with A-B as the lower and C-D as the upper side of the
    // picture: v is fV at A and B and 0 at C and D. Values of fU or fV above 1 repeat the picture.
    void Quad(const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kC, const NiPoint3& kD, const NiColorA& kColour,
              float fU = 1.0f, float fV = 1.0f)
    {
        // Indices are 16 bits wide and so is the vertex count in Build, so one mesh can take at
        // most 16383 quads of 4 vertices.
        const unsigned short usFirst = static_cast<unsigned short>(m_kPoints.size());
        m_kPoints.insert(m_kPoints.end(), {kA, kB, kC, kD});
        m_kColours.insert(m_kColours.end(), {kColour, kColour, kColour, kColour});
        m_kUv.insert(m_kUv.end(), {NiPoint2(0, fV), NiPoint2(fU, fV), NiPoint2(fU, 0), NiPoint2(0, 0)});
        // The quad is split along A-C. For the second quad usFirst is 4, which gives the triangles
        // 4-5-6 and 4-6-7. Quads share no vertices, so each keeps its own colours.
        m_kIndices.insert(m_kIndices.end(), {usFirst, static_cast<unsigned short>(usFirst + 1),
                                             static_cast<unsigned short>(usFirst + 2), usFirst,
                                             static_cast<unsigned short>(usFirst + 2),
                                             static_cast<unsigned short>(usFirst + 3)});
    }
    // The last quad's upper edge (its third and fourth corners) in another colour.
    void SetLastTop(const NiColorA& kColour)
    {
        // Needs at least one earlier Quad call. C and D are the last two entries because Quad
        // appends in the order A, B, C, D.
        m_kColours[m_kColours.size() - 2] = kColour;
        m_kColours[m_kColours.size() - 1] = kColour;
    }
    // A flat rectangle at the height.
    void Flat(float fX0, float fY0, float fX1, float fY1, float fZ, const NiColorA& kColour)
    {
        // Swapped bounds only reverse the winding. BuildField relies on this at the goal with
        // negative y, where an area's front line has the larger y; it does no harm because
        // MakeUnlit has both faces drawn.
        Quad(NiPoint3(fX0, fY0, fZ), NiPoint3(fX1, fY0, fZ), NiPoint3(fX1, fY1, fZ), NiPoint3(fX0, fY1, fZ), kColour);
    }
    // The six faces of an axis-aligned box.
    void Box(const NiPoint3& kLow, const NiPoint3& kHigh, const NiColorA& kColour)
    {
        // The bits of i choose the high end for x (1), y (2) and z (4): corner 5 is high x, low y,
        // high z.
        auto kCorner = [&](int i)
        { return NiPoint3(i & 1 ? kHigh.x : kLow.x, i & 2 ? kHigh.y : kLow.y, i & 4 ? kHigh.z : kLow.z); };
        // Neighbours in each row differ in one bit, so the four corners run round the face as Quad
        // needs. The rows are bottom, top, low y, high y, low x and high x.
        const int aiFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& aiFace : aiFaces)
            Quad(kCorner(aiFace[0]), kCorner(aiFace[1]), kCorner(aiFace[2]), kCorner(aiFace[3]), kColour);
    }
    // Parts of a ring of the width about the centre, from angle A to B (radians) in the
    // segments; a segment whose middle the test refuses is left out.
    template <typename Keep>
    void Ring(const NiPoint3& kCentre, float fRadius, float fWidth, float fFrom, float fTo, int iSegments,
              const NiColorA& kColour, Keep kKeep)
    {
        // The radius runs along the middle of the line: radius 9 and width 0.2 cover 8.9 to 9.1.
        const float fIn = fRadius - 0.5f * fWidth;
        const float fOut = fRadius + 0.5f * fWidth;
        for (int i = 0; i < iSegments; ++i)
        {
            // Both angles are worked out from the segment number, not by adding up steps, so the
            // end of one segment equals the start of the next and no crack opens.
            const float fA = fFrom + (fTo - fFrom) * static_cast<float>(i) / static_cast<float>(iSegments);
            const float fB = fFrom + (fTo - fFrom) * static_cast<float>(i + 1) / static_cast<float>(iSegments);
            const float fMid = 0.5f * (fA + fB);
            // The test sees one point, on the middle line halfway along the segment, and the
            // segment is kept or dropped as a whole.
            if (!kKeep(kCentre + NiPoint3(NiCos(fMid), NiSin(fMid), 0.0f) * fRadius))
                continue;
            const NiPoint3 kDirA(NiCos(fA), NiSin(fA), 0.0f);
            const NiPoint3 kDirB(NiCos(fB), NiSin(fB), 0.0f);
            Quad(kCentre + kDirA * fIn, kCentre + kDirB * fIn, kCentre + kDirB * fOut, kCentre + kDirA * fOut,
                 kColour);
        }
    }

    // Lets BuildBoards skip a colour that received no board.
    bool Empty() const { return m_kPoints.empty(); }

    // Copies the lists into arrays for the new shape and leaves this object as it was. No normals
    // are given, which suits the unlit drawing set up by MakeUnlit.
    NiTriShape* Build(const char* pcName) const
    {
        const unsigned short usVertices = static_cast<unsigned short>(m_kPoints.size());
        NiPoint3* pkPoints = new NiPoint3[usVertices];
        NiColorA* pkColours = new NiColorA[usVertices];
        NiPoint2* pkUv = new NiPoint2[usVertices];
        for (unsigned short i = 0; i < usVertices; ++i)
        {
            pkPoints[i] = m_kPoints[i];
            pkColours[i] = m_kColours[i];
            pkUv[i] = m_kUv[i];
        }
        unsigned short* pusIndices = new unsigned short[m_kIndices.size()];
        for (size_t i = 0; i < m_kIndices.size(); ++i)
            pusIndices[i] = m_kIndices[i];
        // Three indices make a triangle, so a mesh of 10 quads has 60 indices and 20 triangles.
        NiTriShape* pkShape = new NiTriShape(usVertices, pkPoints, nullptr, pkColours, pkUv,
                                             static_cast<unsigned short>(m_kIndices.size() / 3), pusIndices);
        pkShape->SetName(pcName);
        return pkShape;
    }

private:
    std::vector<NiPoint3> m_kPoints;
    std::vector<NiColorA> m_kColours;
    std::vector<NiPoint2> m_kUv;
    std::vector<unsigned short> m_kIndices;
};

NiNode* NamedNode(const char* pcName)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// Vertex colours as emitted light, lights ignored, both faces drawn.
void MakeUnlit(NiNode* pkRoot)
{
    // Put on the root, so the shapes below inherit it. They carry vertex colours but no normals,
    // so ordinary lighting would have nothing to work with.
    NiVertexColorProperty* pkColours = new NiVertexColorProperty;
    pkColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pkRoot->AddProperty(pkColours);
    // Quads here are not wound to one side, and nets and walls can be seen from both, so neither
    // face may be culled.
    NiStencilProperty* pkFaces = new NiStencilProperty;
    pkFaces->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkRoot->AddProperty(pkFaces);
}

// The result is source x alpha + background x (1 - alpha). With a vertex alpha of 0.25 a quarter
// of the net's colour is mixed with three quarters of what lies behind it.
void AddBlending(NiAVObject* pkObject)
{
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    pkObject->AddProperty(pkAlpha);
}

// The crowd picture: rows of seated supporters in the crowd colours (a fixed generator), every
// fourth row the darker seat row in front of them.
NiSourceTexture* BuildCrowdTexture(const std::vector<NiColorA>& kCrowd)
{
    const unsigned int uiSide = 64;
    // One mip level of 64 x 64 pixels at 3 bytes each; the loops below write these 12288 bytes in
    // row order, without gaps.
    NiPixelData* pkPixels = new NiPixelData(uiSide, uiSide, NiPixelFormat::RGB24, 1);
    unsigned char* pucPixel = pkPixels->GetPixels();
    unsigned int uiSeed = 12345u;
    for (unsigned int y = 0; y < uiSide; ++y)
    {
        for (unsigned int x = 0; x < uiSide; ++x)
        {
            // The start value is fixed and unsigned arithmetic wraps, so each run gives the same
            // picture.
            uiSeed = uiSeed * 1103515245u + 12345u;
            // Uses the upper 16 bits because the low bits of such a generator repeat after short
            // periods. The list must hold at least one colour, or the remainder would divide by
            // zero.
            const NiColorA& kColour = kCrowd[(uiSeed >> 16) % kCrowd.size()];
            // Rows 3, 7, 11 and so on are dark: a full channel becomes 255 x 0.35, cut to 89.
            // Colour channels have to lie between 0 and 1 to fit a byte.
            const float fShade = (y % 4 == 3) ? 0.35f : 1.0f;
            *pucPixel++ = static_cast<unsigned char>(255.0f * kColour.r * fShade);
            *pucPixel++ = static_cast<unsigned char>(255.0f * kColour.g * fShade);
            *pucPixel++ = static_cast<unsigned char>(255.0f * kColour.b * fShade);
        }
    }
    return NiSourceTexture::CreateFromPixelData(pkPixels);
}

// Modulate multiplies the picture by the vertex colour, so a mesh meant to show the picture
// unchanged must have white vertices, as the crowd does.
void AddTexture(NiAVObject* pkObject, NiTexture* pkTexture)
{
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    NiTexturingProperty::Map* pkMap = new NiTexturingProperty::Map;
    pkMap->m_spTexture = pkTexture;
    pkMap->m_eFilter = NiTexturingProperty::FILTER_BILERP;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkMap);
    pkObject->AddProperty(pkTexturing);
}

NiNode* BuildField(const StadiumSource& k)
{
    NiNode* pkField = NamedNode("fieldplane");
    // Half sizes, since the origin is the centre spot: the grass reaches fOuterX and fOuterY to
    // either side, beyond the lines by the extra margins.
    const float fHalfW = 0.5f * k.fWidth;
    const float fHalfL = 0.5f * k.fLength;
    const float fOuterX = fHalfW + k.fExtraX;
    const float fOuterY = fHalfL + k.fExtraY;

    MeshParts kGrass;
    for (int i = 0; i < k.iStripes; ++i)
    {
        // Equal bands across the whole grass, margins included. With fOuterY = 55 and 10 stripes
        // each is 11 deep, the first from -55 to -44. The end of one band and the start of the
        // next use the same formula, so they meet.
        const float fY0 = -fOuterY + 2.0f * fOuterY * static_cast<float>(i) / static_cast<float>(k.iStripes);
        const float fY1 = -fOuterY + 2.0f * fOuterY * static_cast<float>(i + 1) / static_cast<float>(k.iStripes);
        kGrass.Flat(-fOuterX, fY0, fOuterX, fY1, 0.0f, i % 2 ? k.kGrassStripe : k.kGrass);
    }
    pkField->AttachChild(kGrass.Build("grass"));

    // The ground out to the stands' back walls, in four bands round the grass.
    const float fFar = k.fBoardDistance + k.fStandGap + k.fStandDepth + 10.0f;
    MeshParts kSurround;
    const float fZ = -kSurroundDrop;
    // The first two bands take the full width including the corners, and the last two only fill
    // the sides between them, so no two bands overlap.
    kSurround.Flat(-fOuterX - fFar, fOuterY, fOuterX + fFar, fOuterY + fFar, fZ, k.kSurround);
    kSurround.Flat(-fOuterX - fFar, -fOuterY - fFar, fOuterX + fFar, -fOuterY, fZ, k.kSurround);
    kSurround.Flat(fOuterX, -fOuterY, fOuterX + fFar, fOuterY, fZ, k.kSurround);
    kSurround.Flat(-fOuterX - fFar, -fOuterY, -fOuterX, fOuterY, fZ, k.kSurround);
    pkField->AttachChild(kSurround.Build("surround"));

    MeshParts kLines;
    const float fW = k.fLineWidth;
    const float fZl = kLineLift;
    const NiColorA& kC = k.kLines;
    // Touch and goal lines, outer edges on the pitch's edge.
    kLines.Flat(fHalfW - fW, -fHalfL, fHalfW, fHalfL, fZl, kC);
    kLines.Flat(-fHalfW, -fHalfL, -fHalfW + fW, fHalfL, fZl, kC);
    kLines.Flat(-fHalfW, fHalfL - fW, fHalfW, fHalfL, fZl, kC);
    kLines.Flat(-fHalfW, -fHalfL, fHalfW, -fHalfL + fW, fZl, kC);
    // Halfway line, centre circle and spot.
    kLines.Flat(-fHalfW, -0.5f * fW, fHalfW, 0.5f * fW, fZl, kC);
    // Ring asks a test for each segment; this one keeps the full circle and the whole corner arcs.
    auto kAll = [](const NiPoint3&) { return true; };
    kLines.Ring(NiPoint3(0, 0, fZl), k.fCircleRadius, fW, 0.0f, 2.0f * kHalfCircle, 32, kC, kAll);
    // Half the side of the square spots, so they measure 0.3 across.
    const float fSpot = 0.15f;
    kLines.Flat(-fSpot, -fSpot, fSpot, fSpot, fZl, kC);
    // Both ends come from the same code: fSide mirrors the y values, while x is symmetric anyway.
    for (const float fSide : {1.0f, -1.0f})
    {
        // Penalty area, goal area (outer edges on the areas' edges), spot and arc.
        const float fLine = fSide * fHalfL;
        // With a half length of 52.5 and a depth of 16.5 the front lies at y = 36 or -36, and
        // fTowardGoal lets the line grow from there towards its own goal.
        const float fPenaltyFront = fSide * (fHalfL - k.fPenaltyDepth);
        const float fTowardGoal = fSide * fW; // a front line lies inside its area
        const float fPx = 0.5f * k.fPenaltyWidth;
        kLines.Flat(-fPx, fPenaltyFront, fPx, fPenaltyFront + fTowardGoal, fZl, kC);
        kLines.Flat(-fPx, fPenaltyFront, -fPx + fW, fLine, fZl, kC);
        kLines.Flat(fPx - fW, fPenaltyFront, fPx, fLine, fZl, kC);
        // The goal area is measured from the posts, not from a width of its own: a goal of 7.32
        // and 5.5 beyond each post give 9.16 to either side of the middle.
        const float fGx = 0.5f * k.fGoalWidth + k.fGoalAreaBeyondPost;
        const float fGoalFront = fSide * (fHalfL - k.fGoalAreaDepth);
        kLines.Flat(-fGx, fGoalFront, fGx, fGoalFront + fTowardGoal, fZl, kC);
        kLines.Flat(-fGx, fGoalFront, -fGx + fW, fLine, fZl, kC);
        kLines.Flat(fGx - fW, fGoalFront, fGx, fLine, fZl, kC);
        const float fSpotY = fSide * (fHalfL - k.fPenaltySpot);
        kLines.Flat(-fSpot, fSpotY - fSpot, fSpot, fSpotY + fSpot, fZl, kC);
        const float fDepth = k.fPenaltyDepth;
        const float fHalfLength = fHalfL;
        // A full circle round the penalty spot, of which only the part outside the penalty area is
        // kept. The test takes the distance from the nearer goal line: with half length 52.5 and
        // depth 16.5 a point at y = 33 is 19.5 away and stays, one at y = 45 is 7.5 away and goes.
        // Taking y without its sign makes the test serve both ends.
        kLines.Ring(NiPoint3(0, fSpotY, fZl), k.fCircleRadius, fW, 0.0f, 2.0f * kHalfCircle, 48, kC,
                    [fDepth, fHalfLength](const NiPoint3& kPoint)
                    { return fHalfLength - (kPoint.y < 0 ? -kPoint.y : kPoint.y) > fDepth; });
        // Corner arcs inside the pitch.
        for (const float fCornerX : {fHalfW, -fHalfW})
        {
            // The quarter turn has to point into the pitch. At the corner with positive x and y it
            // runs from 180 to 270 degrees, with positive x and negative y from 90 to 180, with
            // negative x and positive y from 270 to 360, and at the last corner from 0 to 90.
            const float fStart = fCornerX > 0 ? (fSide > 0 ? kHalfCircle : 0.5f * kHalfCircle) : (fSide > 0 ? 1.5f * kHalfCircle : 0.0f);
            // Half a line width is taken off because Ring centres the line on its radius; the
            // arc's outer edge then lies exactly at the corner radius.
            kLines.Ring(NiPoint3(fCornerX, fLine, fZl), k.fCornerRadius - 0.5f * fW, fW, fStart, fStart + 0.5f * kHalfCircle,
                        6, kC, kAll);
        }
    }
    pkField->AttachChild(kLines.Build("lines"));
    return pkField;
}

// Goal "goal<index>" on the line y = side x length / 2: posts and crossbar with their inner
// edges on the goal's width and height, the net over the goal's depth behind the line.
NiNode* BuildGoal(const StadiumSource& k, int iIndex)
{
    const char* pcName = iIndex == 0 ? "goal0" : "goal1";
    const float fSide = iIndex == 0 ? 1.0f : -1.0f;
    NiNode* pkGoal = NamedNode(pcName);
    const float fLine = fSide * 0.5f * k.fLength;
    const float fT = k.fGoalThickness;
    const float fX = 0.5f * k.fGoalWidth;
    const float fH = k.fGoalHeight;
    const float fBack = fLine + fSide * k.fGoalDepth;
    // The frame stands on the outer side of the goal line. For a line at 52.5 and thickness 0.12
    // it fills 52.5 to 52.62, at the other end -52.62 to -52.5; fY0 is the lower value in both
    // cases, as Box expects.
    const float fY0 = fSide > 0 ? fLine : fLine - fT;
    const float fY1 = fY0 + fT;

    MeshParts kPosts;
    // The posts reach up to the top of the crossbar, and the bar only fills the space between
    // them, so the boxes touch without overlapping.
    kPosts.Box(NiPoint3(-fX - fT, fY0, 0.0f), NiPoint3(-fX, fY1, fH + fT), k.kPosts);
    kPosts.Box(NiPoint3(fX, fY0, 0.0f), NiPoint3(fX + fT, fY1, fH + fT), k.kPosts);
    kPosts.Box(NiPoint3(-fX, fY0, fH), NiPoint3(fX, fY1, fH + fT), k.kPosts);
    pkGoal->AttachChild(kPosts.Build("posts"));

    MeshParts kNet;
    // Back, top and two sides; the front and the ground stay open.
    kNet.Quad(NiPoint3(-fX, fBack, 0), NiPoint3(fX, fBack, 0), NiPoint3(fX, fBack, fH), NiPoint3(-fX, fBack, fH), k.kNet);
    kNet.Quad(NiPoint3(-fX, fLine, fH), NiPoint3(fX, fLine, fH), NiPoint3(fX, fBack, fH), NiPoint3(-fX, fBack, fH),
              k.kNet);
    for (const float fPostX : {fX, -fX})
        kNet.Quad(NiPoint3(fPostX, fLine, 0), NiPoint3(fPostX, fBack, 0), NiPoint3(fPostX, fBack, fH),
                  NiPoint3(fPostX, fLine, fH), k.kNet);
    NiTriShape* pkNet = kNet.Build("net");
    // The net is a mesh of its own so that blending applies to it and not to the solid posts.
    AddBlending(pkNet);
    pkGoal->AttachChild(pkNet);
    return pkGoal;
}

// Boards round the pitch in pieces of about 6 metres, the board colours in turn; the boards of
// each colour make one mesh, "board_1" for the first colour and so on, so that the dated
// schedule can give each its sponsor picture (each board shows the whole picture, upright and
// read from the pitch).
NiNode* BuildBoards(const StadiumSource& k)
{
    NiNode* pkBoards = NamedNode("boards");
    const float fX = 0.5f * k.fWidth + k.fExtraX + k.fBoardDistance;
    const float fY = 0.5f * k.fLength + k.fExtraY + k.fBoardDistance;
    const float fH = k.fBoardHeight;
    // One mesh for each colour, with the same index as the colour. The source must give at least
    // one, since the piece number is taken modulo their count.
    std::vector<MeshParts> kFaces(k.kBoardColours.size());
    // Counts on through all four sides, so the sequence of colours does not start again at a
    // corner.
    size_t uiColour = 0;
    auto kRun = [&](const NiPoint3& kFrom, const NiPoint3& kTo)
    {
        const NiPoint3 kSpan = kTo - kFrom;
        // Adding 1 after cutting the fraction keeps pieces from exceeding 6: a side of 31 gives 6
        // pieces of about 5.17, a side of 30 gives 6 of 5.
        const int iPieces = static_cast<int>(kSpan.Length() / 6.0f) + 1;
        for (int i = 0; i < iPieces; ++i)
        {
            const NiPoint3 kA = kFrom + kSpan * (static_cast<float>(i) / static_cast<float>(iPieces));
            const NiPoint3 kB = kFrom + kSpan * (static_cast<float>(i + 1) / static_cast<float>(iPieces));
            const size_t uiIndex = uiColour++ % k.kBoardColours.size();
            // A is the lower left corner as seen from the pitch and gets u = 0, so the picture is
            // not mirrored.
            kFaces[uiIndex].Quad(kA, kB, kB + NiPoint3(0, 0, fH), kA + NiPoint3(0, 0, fH), k.kBoardColours[uiIndex]);
        }
    };
    // The four runs go clockwise seen from above. Reversing one would turn the pictures on that
    // side back to front.
    kRun(NiPoint3(-fX, fY, 0), NiPoint3(fX, fY, 0));
    kRun(NiPoint3(fX, fY, 0), NiPoint3(fX, -fY, 0));
    kRun(NiPoint3(fX, -fY, 0), NiPoint3(-fX, -fY, 0));
    kRun(NiPoint3(-fX, -fY, 0), NiPoint3(-fX, fY, 0));
    // The name follows the colour's index even when an earlier colour has no board, so "board_3"
    // stays the third colour.
    for (size_t i = 0; i < kFaces.size(); ++i)
        if (!kFaces[i].Empty())
            pkBoards->AttachChild(kFaces[i].Build(("board_" + std::to_string(i + 1)).c_str()));
    return pkBoards;
}

// One stand per side: front wall, the crowd rising from its top to the back, back wall, roof.
NiNode* BuildStands(const StadiumSource& k)
{
    NiNode* pkStands = NamedNode("stands");
    // The front walls stand behind the boards by the stand gap; the values add up in the same
    // order as in BuildBoards.
    const float fX0 = 0.5f * k.fWidth + k.fExtraX + k.fBoardDistance + k.fStandGap;
    const float fY0 = 0.5f * k.fLength + k.fExtraY + k.fBoardDistance + k.fStandGap;
    const float fD = k.fStandDepth;
    const float fFront = k.fStandFront;
    const float fTop = k.fStandHeight;
    const float fRoof = fTop + 5.0f;
    // All four stands share these three meshes, separated by what they need: only the crowd
    // carries a texture.
    MeshParts kWalls;
    MeshParts kCrowd;
    MeshParts kRoofs;
    // A stand along the edge from A to B (the pitch on its left), reaching depth outwards.
    auto kStand = [&](const NiPoint3& kA, const NiPoint3& kB, const NiPoint3& kOut)
    {
        const NiPoint3 kUp(0, 0, 1);
        // kOut must have length 1, or the stand would not be fD deep.
        const NiPoint3 kA1 = kA + kOut * fD;
        const NiPoint3 kB1 = kB + kOut * fD;
        kWalls.Quad(kA, kB, kB + kUp * fFront, kA + kUp * fFront, k.kStandWall);
        kWalls.Quad(kA1, kB1, kB1 + kUp * fTop, kA1 + kUp * fTop, k.kStandWall);
        // The crowd picture repeats every 8 units along the stand and in depth: a stand 80 long
        // shows it 10 times, and its figures keep their size whatever the stand measures.
        const float fRepeat = (kB - kA).Length() / 8.0f;
        // Slopes from the top of the front wall up to the top of the back wall. White leaves the
        // picture's colours as they are.
        kCrowd.Quad(kA + kUp * fFront, kB + kUp * fFront, kB1 + kUp * fTop, kA1 + kUp * fTop, kWhite, fRepeat,
                    fD / 8.0f);
        // The roof starts 0.4 of the depth behind the front: on a stand 20 deep the first 8 stay
        // uncovered.
        kRoofs.Quad(kA + kOut * (0.4f * fD) + kUp * fRoof, kB + kOut * (0.4f * fD) + kUp * fRoof,
                    kB1 + kUp * fRoof, kA1 + kUp * fRoof, k.kRoof);
        // Closes the gap of 5 between the back wall and the roof; it is in the wall colour though
        // it belongs to the roof mesh.
        kRoofs.Quad(kA1 + kUp * fTop, kB1 + kUp * fTop, kB1 + kUp * fRoof, kA1 + kUp * fRoof, k.kStandWall);
    };
    // Each stand is only as long as its side of the inner rectangle, so the four corners between
    // stands stay open.
    kStand(NiPoint3(-fX0, fY0, 0), NiPoint3(fX0, fY0, 0), NiPoint3(0, 1, 0));
    kStand(NiPoint3(fX0, -fY0, 0), NiPoint3(-fX0, -fY0, 0), NiPoint3(0, -1, 0));
    kStand(NiPoint3(fX0, fY0, 0), NiPoint3(fX0, -fY0, 0), NiPoint3(1, 0, 0));
    kStand(NiPoint3(-fX0, -fY0, 0), NiPoint3(-fX0, fY0, 0), NiPoint3(-1, 0, 0));
    pkStands->AttachChild(kWalls.Build("stand_walls"));
    NiTriShape* pkCrowd = kCrowd.Build("crowd");
    AddTexture(pkCrowd, BuildCrowdTexture(k.kCrowd));
    pkStands->AttachChild(pkCrowd);
    pkStands->AttachChild(kRoofs.Build("roofs"));
    return pkStands;
}

NiNode* BuildFloodlights(const StadiumSource& k)
{
    NiNode* pkLights = NamedNode("floodlights");
    // Sum of the distances to the back walls plus 4. The lamp boxes reach 3 back towards the
    // pitch, which leaves 1 between them and the line of the walls.
    const float fReach = k.fBoardDistance + k.fStandGap + k.fStandDepth + 4.0f;
    const float fX = 0.5f * k.fWidth + k.fExtraX + fReach;
    const float fY = 0.5f * k.fLength + k.fExtraY + fReach;
    const float fH = k.fFloodlightHeight;
    MeshParts kMasts;
    MeshParts kLamps;
    const NiColorA kGrey(0.45f, 0.45f, 0.48f, 1.0f);
    for (const float fSx : {1.0f, -1.0f})
    {
        for (const float fSy : {1.0f, -1.0f})
        {
            const NiPoint3 kFoot(fSx * fX, fSy * fY, 0.0f);
            kMasts.Box(kFoot - NiPoint3(0.5f, 0.5f, 0.0f), kFoot + NiPoint3(0.5f, 0.5f, fH), kGrey);
            // A box 6 wide and 3 high, sitting on the mast's top at fH.
            kLamps.Box(kFoot + NiPoint3(-3.0f, -3.0f, fH), kFoot + NiPoint3(3.0f, 3.0f, fH + 3.0f), k.kFloodlight);
        }
    }
    pkLights->AttachChild(kMasts.Build("masts"));
    pkLights->AttachChild(kLamps.Build("lamps"));
    return pkLights;
}

// f = 0 gives kA and f = 1 gives kB; halfway between 0.2 and 0.8 is 0.5. Alpha is set to 1
// whatever the inputs hold.
NiColorA Mix(const NiColorA& kA, const NiColorA& kB, float f)
{
    return NiColorA(kA.r + (kB.r - kA.r) * f, kA.g + (kB.g - kA.g) * f, kA.b + (kB.b - kA.b) * f, 1.0f);
}

} // namespace

NiNode* BuildStadiumScene(const StadiumSource& kSource)
{
    // A setting shared by all source textures. It is switched off so that the crowd texture is not
    // prepared for a renderer while the scene is built, and the caller's value is put back at the
    // end; a return added in between would have to restore it too.
    const bool bPrepare = NiSourceTexture::GetPrepareAtCreation();
    NiSourceTexture::SetPrepareAtCreation(false);
    NiNode* pkRoot = NamedNode("stadium");
    MakeUnlit(pkRoot);
    pkRoot->AttachChild(BuildField(kSource));
    pkRoot->AttachChild(BuildGoal(kSource, 0));
    pkRoot->AttachChild(BuildGoal(kSource, 1));
    pkRoot->AttachChild(BuildBoards(kSource));
    pkRoot->AttachChild(BuildStands(kSource));
    pkRoot->AttachChild(BuildFloodlights(kSource));
    // Works out world transforms and bounds once the whole tree is in place.
    pkRoot->Update(0.0f);
    NiSourceTexture::SetPrepareAtCreation(bPrepare);
    return pkRoot;
}

void BuildSkyScene(const StadiumSource& kSource, std::vector<NiPointer<NiObject>>& kObjects)
{
    NiNode* pkRoot = NamedNode("sky");
    MakeUnlit(pkRoot);
    // Rings of the dome by elevation (degrees) and colour.
    struct Ring
    {
        float fDegrees;
        NiColorA kColour;
    };
    // Must go upwards, because neighbouring entries form a band. Equal colours at both ends of a
    // band make it plain, as below -2 and above 50 degrees; the others blend, with the ground
    // fading into the horizon over just 2 degrees.
    const Ring akRings[] = {{-90.0f, kSource.kSkyGround},
                            {-2.0f, kSource.kSkyGround},
                            {0.0f, kSource.kSkyHorizon},
                            {20.0f, Mix(kSource.kSkyHorizon, kSource.kSkyTop, 0.5f)},
                            {50.0f, kSource.kSkyTop},
                            {90.0f, kSource.kSkyTop}};
    const int iAround = 16;
    MeshParts kDome;
    // Six rings give five bands, hence r + 1 in the condition. With 16 pieces round, the dome has
    // 80 quads.
    for (size_t r = 0; r + 1 < sizeof(akRings) / sizeof(akRings[0]); ++r)
    {
        const Ring& kLow = akRings[r];
        const Ring& kHigh = akRings[r + 1];
        const float fLow = kLow.fDegrees * kHalfCircle / 180.0f;
        const float fHigh = kHigh.fDegrees * kHalfCircle / 180.0f;
        for (int i = 0; i < iAround; ++i)
        {
            const float fA = 2.0f * kHalfCircle * static_cast<float>(i) / iAround;
            const float fB = 2.0f * kHalfCircle * static_cast<float>(i + 1) / iAround;
            auto kAt = [](float fTurn, float fUp)
            {
                // A point on the sphere from its turn about z and its elevation. At -90 and 90
                // degrees the cosine is about 0, so the points meet at a pole and the quads narrow
                // to triangles.
                return NiPoint3(NiCos(fTurn) * NiCos(fUp), NiSin(fTurn) * NiCos(fUp), NiSin(fUp)) * kSkyRadius;
            };
            kDome.Quad(kAt(fA, fLow), kAt(fB, fLow), kAt(fB, fHigh), kAt(fA, fHigh), kLow.kColour);
            // Has to follow its Quad directly, since it recolours the last one. The next band
            // starts with this same colour, so no edge shows between bands.
            kDome.SetLastTop(kHigh.kColour);
        }
    }
    pkRoot->AttachChild(kDome.Build("sky_dome"));

    NiNode* pkHolder = NamedNode("SkyCamera");
    NiCamera* pkCamera = new NiCamera;
    NiFrustum kFrustum;
    kFrustum.m_fLeft = -0.25f;
    kFrustum.m_fRight = 0.25f;
    kFrustum.m_fTop = 0.25f;
    kFrustum.m_fBottom = -0.25f;
    // The dome's radius of 400 lies well within 2 to 1000, so a camera near the centre sees it
    // without clipping.
    kFrustum.m_fNear = 2.0f;
    kFrustum.m_fFar = 1000.0f;
    pkCamera->SetViewFrustum(kFrustum);
    pkCamera->SetScene(pkRoot);
    pkHolder->AttachChild(pkCamera);
    pkRoot->AttachChild(pkHolder);
    pkRoot->Update(0.0f);
    // The root comes first and the camera second; the file keeps this order for its top-level
    // objects.
    kObjects.push_back(pkRoot);
    kObjects.push_back(pkCamera);
}

bool WriteStadiumFiles(const std::string& kDescription, const std::string& kFieldDb, const std::string& kBkgFolder,
                       const std::string& kGraphicsFolder, bool bScrambled, std::string& kError)
{
    std::string kText;
    if (!ReadSourceFile(kDescription, kText))
    {
        kError = "cannot read " + kDescription;
        return false;
    }
    StadiumSource kSource;
    // ReadField runs first and Parse only when it succeeded. Neither failure sets a message here;
    // both calls are given kError for that.
    if (!kSource.ReadField(kFieldDb, kError) || !kSource.Parse(kDescription, kText, kError))
        return false;
    // The smart pointer takes the first reference to the new tree and releases it on every way
    // out.
    NiPointer<NiNode> spStadium = BuildStadiumScene(kSource);
    // Saved before the sky is built, so when the sky cannot be written the new stadium file is
    // already in place.
    if (!SaveSceneObjects({spStadium}, kBkgFolder + "/stadium1.nif", bScrambled, kError))
        return false;
    std::vector<NiPointer<NiObject>> kSky;
    BuildSkyScene(kSource, kSky);
    // SaveSceneObjects takes plain pointers; kSky holds the references and must live until the
    // file is written.
    std::vector<NiObject*> kSkyObjects(kSky.begin(), kSky.end());
    return SaveSceneObjects(kSkyObjects, kGraphicsFolder + "/sky.nif", bScrambled, kError);
}
