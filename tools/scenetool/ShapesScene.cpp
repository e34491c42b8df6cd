/*
 * Builds a small pitch out of several geometry classes, each with its own way of describing
 * vertices and connections, and a camera with two screen overlays. Corner data is written as local
 * constant arrays, and the two Copy functions move it into heap arrays for the geometry
 * constructors. The shapes and the camera hang below one root, while the overlays are added to
 * lists of the camera and are not nodes of the tree.
 */
#include "tools/scenetool/ShapesScene.h"

#include "libs/engine/core/geometry/NiLines.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/geometry/NiTriShape.h"
#include "libs/engine/core/geometry/NiTriStrips.h"
#include "libs/engine/core/geometry/NiTriangles.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"

namespace
{

// The geometry outlives the local arrays of BuildShapesScene, so it must be given heap memory.
// uiCount has to match the count passed to the constructor.
NiPoint3* Copy(const NiPoint3* pkPoints, unsigned int uiCount)
{
    NiPoint3* pkArray = new NiPoint3[uiCount];
    for (unsigned int i = 0; i < uiCount; ++i)
        pkArray[i] = pkPoints[i];
    return pkArray;
}

// The same for indices and strip lengths.
unsigned short* Copy(const unsigned short* pusIndices, unsigned int uiCount)
{
    unsigned short* pusArray = new unsigned short[uiCount];
    for (unsigned int i = 0; i < uiCount; ++i)
        pusArray[i] = pusIndices[i];
    return pusArray;
}

} // namespace

NiNode* BuildShapesScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("pitch_root");

    const NiPoint3 akPitch[4] = {{-50, -30, 0}, {50, -30, 0}, {-50, 30, 0}, {50, 30, 0}};
    // The corners are stored row by row, not round the edge, so the triangles are 0-1-2 and 2-1-3.
    // Both run counter-clockwise seen from +z, which makes their normals agree.
    const unsigned short ausPitch[6] = {0, 1, 2, 2, 1, 3};
    NiTriShape* pkPitch =
        new NiTriShape(4, Copy(akPitch, 4), nullptr, nullptr, nullptr, 2, Copy(ausPitch, 6));
    pkPitch->SetName("pitch");
    pkPitch->CalculateNormals();
    pkRoot->AttachChild(pkPitch);

    const NiPoint3 akFlags[6] = {{-50, -30, 0}, {-50, -30, 2}, {-49, -30, 2},
                                 {50, 30, 0},   {50, 30, 2},   {49, 30, 2}};
    // There is no index list here: each three vertices in turn form a triangle, so 6 points give
    // the 2 triangles passed at the end.
    NiTriangles* pkFlags = new NiTriangles(Copy(akFlags, 6), nullptr, nullptr, nullptr, 2);
    pkFlags->SetName("corner_flags");
    pkFlags->CalculateNormals();
    pkRoot->AttachChild(pkFlags);

    // The goal frame: one strip up the left post, across the bar and down the right post.
    const NiPoint3 akGoal[6] = {{-50, -4, 0},       {-50, -3.8f, 0}, {-50, -4, 2.4f},
                                {-50, -3.8f, 2.2f}, {-50, 4, 2.4f},  {-50, 3.8f, 2.2f}};
    const unsigned short ausLengths[1] = {6};
    // In a strip each index after the second adds a triangle with the two before it: 6 indices
    // give 6 - 2 = 4 triangles, the count passed ahead of the number of strips.
    const unsigned short ausStrip[6] = {0, 1, 2, 3, 4, 5};
    NiTriStrips* pkGoal = new NiTriStrips(6, Copy(akGoal, 6), nullptr, nullptr, nullptr, 4, 1,
                                          Copy(ausLengths, 1), Copy(ausStrip, 6));
    pkGoal->SetName("goal");
    pkRoot->AttachChild(pkGoal);

    // The centre line and the penalty box as a closed loop.
    const NiPoint3 akChalk[6] = {{0, -30, 0.01f},   {0, 30, 0.01f},   {-50, -20, 0.01f},
                                 {-34, -20, 0.01f}, {-34, 20, 0.01f}, {-50, 20, 0.01f}};
    // Flag i says whether point i is joined to point i + 1. The 0 at point 1 separates the centre
    // line (0-1) from the box (2-3, 3-4, 4-5). The points lie 0.01 above the pitch so that the two
    // do not compete for the same depth.
    unsigned char* pucConnect = new unsigned char[6]{1, 0, 1, 1, 1, 0};
    NiLines* pkChalk = new NiLines(6, Copy(akChalk, 6), nullptr, nullptr, pucConnect);
    pkChalk->SetName("chalk");
    pkRoot->AttachChild(pkChalk);

    NiCamera* pkCamera = new NiCamera;
    pkCamera->SetName("pitch_camera");
    NiFrustum kFrustum;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 500.0f;
    pkCamera->SetViewFrustum(kFrustum);
    // The camera's scene is the pitch shape alone, not the root it is attached to.
    pkCamera->SetScene(pkPitch);

    const NiPoint3 akBoard[4] = {{10, 10, 0}, {200, 10, 0}, {200, 40, 0}, {10, 40, 0}};
    const NiPoint2 akBoardUV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    NiScreenPolygon* pkBoard = new NiScreenPolygon(4, akBoard, akBoardUV, nullptr, true);
    NiTexturingProperty* pkBoardTexture = new NiTexturingProperty;
    pkBoardTexture->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
    // The polygon is not part of the node tree, so the texturing is put straight into its own
    // property state.
    pkBoard->GetPropertyState()->SetProperty(pkBoardTexture);
    pkCamera->GetScreenPolygons().Add(pkBoard);

    NiScreenTexture* pkDigits = new NiScreenTexture(nullptr);
    pkDigits->AddScreenRect(16, 20, 8, 16, 0, 0);
    pkDigits->AddScreenRect(16, 30, 8, 16, 16, 0, NiColorA(1.0f, 0.8f, 0.0f, 1.0f));
    pkCamera->GetScreenTextures().Add(pkDigits);
    pkRoot->AttachChild(pkCamera);
    return pkRoot;
}
