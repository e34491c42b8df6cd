// NiCamera: the scene object through which a scene is seen and drawn. From its world transform
// it derives its viewing axes (direction, up and right: the columns of the world rotation),
// six world-space frustum planes for culling and a world-to-clip matrix for projection. It
// holds the renderer it draws with, the scene root it draws and two lists of screen overlays
// (screen polygons and screen textures) drawn after the scene.
#pragma once

#include "libs/engine/core/containers/NiTArray.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/camera/NiScreenTexture.h"
#include "libs/engine/core/math/NiPlane.h"
#include "libs/engine/core/render/NiFrustum.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/scene/NiAVObject.h"
#include "libs/foundation/system/NiIntrusiveList.h"

class NiCamera : public NiAVObject
{
    NiDeclareTypeRecord

        public : enum {
            NEAR_PLANE = 0,
            FAR_PLANE,
            LEFT_PLANE,
            RIGHT_PLANE,
            TOP_PLANE,
            BOTTOM_PLANE,
            MAX_PLANES
        };

    NiCamera();
    ~NiCamera() override;
    static NiObject* CreateObject();

    // Object operations.
    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Scene operations: the world bound's centre follows the camera; a new world transform
    // recomputes the axes, the planes and the matrix.
    void UpdateWorldBound() override;
    void UpdateWorldTransform() override;

    const NiFrustum& GetViewFrustum() const { return m_kFrustum; }
    void SetViewFrustum(const NiFrustum& kFrustum);
    const NiFloatRect& GetViewPort() const { return m_kPort; }
    void SetViewPort(const NiFloatRect& kPort) { m_kPort = kPort; }
    float GetLODAdjust() const { return m_fLODAdjust; }
    void SetLODAdjust(float fAdjust) { m_fLODAdjust = fAdjust; }
    const NiPoint3& GetWorldDirection() const { return m_kWorldDir; }
    const NiPoint3& GetWorldUpVector() const { return m_kWorldUp; }
    const NiPoint3& GetWorldRightVector() const { return m_kWorldRight; }
    const NiPlane& GetPlane(unsigned int uiPlane) const { return m_akPlanes[uiPlane]; }
    // Row-major: clip x, clip y, depth and w of a world point (x, y, z, 1).
    const float (&GetWorldToCameraMatrix() const)[4][4] { return m_aafWorldToClip; }

    NiAVObject* GetScene() const { return m_spScene; }
    void SetScene(NiAVObject* pkScene) { m_spScene = pkScene; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }
    void SetRenderer(NiRenderer* pkRenderer) { m_spRenderer = pkRenderer; }

    // The overlays, drawn after the scene in array order; empty entries are allowed.
    NiTArray<NiPointer<NiScreenPolygon>>& GetScreenPolygons() { return m_kScreenPolygons; }
    NiTArray<NiPointer<NiScreenTexture>>& GetScreenTextures() { return m_kScreenTextures; }
    // Empties the screen texture's entry; nothing when it is not there.
    void DetachScreenTexture(NiScreenTexture* pkScreenTexture);
    // Flags every screen polygon to have its vertices rebuilt before it is next drawn.
    void InvalidateScreenPolygons();

    // The plane bits of the running cull (bit i of word 0: the object being visited lies wholly
    // inside plane i); all clear between renders.
    const unsigned int* GetPlaneBits() const { return m_kCulling.m_auiPlaneBits; }
    void SetPlaneBits(const unsigned int* puiBits);
    unsigned int GetActivePlaneCount() const { return m_kCulling.m_uiActivePlanes; }

    // Drawing through the renderer; nothing without one.
    void Render();
    void ClearViewport(unsigned int uiFlags);
    void DisplayFrame();
    // Tells the renderer which planes the geometry about to be drawn still crosses.
    void PassPlaneMask();
    void DrawScreenPolygons();
    void DrawScreenTextures();

    // Conversions. Viewport points are fractions of the target with y upward.
    bool WorldPointToScreen(const NiPoint3& kPoint, float& fX, float& fY) const;
    bool WindowPointToRay(unsigned int uiX, unsigned int uiY, NiPoint3& kOrigin, NiPoint3& kDir) const;
    bool ViewportPointToFrustum(float fX, float fY, float& fFrustumX, float& fFrustumY) const;
    // Fits near and far around the sphere; false (nothing changed) when it lies wholly behind.
    bool FitNearFarToBound(const NiBound& kBound);
    // Turns the camera towards the point, keeping its position; false (unchanged) when the
    // point is at the camera or the up vector lies along the view line.
    bool LookAtWorldPoint(const NiPoint3& kTarget, const NiPoint3& kUp);
    // The sphere's box on screen: x and y in [-1, 1], depth in [0, 1].
    void ComputeBoundScreenBox(const NiPoint3& kCenter, float fRadius, NiPoint3& kMin, NiPoint3& kMax) const;

    // Every camera alive, newest first (the application's shut-down walks it).
    static NiIntrusiveList& GetCameraList();
    static NiCamera* FromCameraLink(NiIntrusiveNode* pkNode);

private:
    struct CameraLink : NiIntrusiveNode
    {
        NiCamera* m_pkCamera = nullptr;
    };

    void ComputePlanesAndMatrix();
    float Row(int iRow, const NiPoint3& kPoint) const;
    template <class T>
    static bool EqualEntries(const NiTArray<NiPointer<T>>& kA, const NiTArray<NiPointer<T>>& kB);
    template <class T>
    static void WriteEntries(NiStream& kStream, const NiTArray<NiPointer<T>>& kEntries);

    float m_aafWorldToClip[4][4];
    NiPoint3 m_kWorldDir;
    NiPoint3 m_kWorldUp;
    NiPoint3 m_kWorldRight;
    NiFrustum m_kFrustum;
    NiFloatRect m_kPort;
    NiPointer<NiAVObject> m_spScene;
    NiTArray<NiPointer<NiScreenPolygon>> m_kScreenPolygons;
    NiTArray<NiPointer<NiScreenTexture>> m_kScreenTextures;
    NiPointer<NiRenderer> m_spRenderer;
    NiPlane m_akPlanes[MAX_PLANES];
    NiFrustumPlanes m_kCulling;
    float m_fLODAdjust;
    CameraLink m_kCameraLink;
};

typedef NiPointer<NiCamera> NiCameraPtr;
