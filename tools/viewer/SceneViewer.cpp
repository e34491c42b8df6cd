/*
 * Turns key presses and left-button drags into a yaw and a pitch angle, and works out the camera's
 * position and depth range from them. CreateScene hangs the loaded objects under the scene root,
 * and Initialize sets the first view once the base class is ready. After that the input handlers
 * go through Turn, which limits the pitch and places the camera again.
 */
#include "tools/viewer/SceneViewer.h"

#include "libs/engine/app/NiKeyboardState.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/foundation/log/c_xni_log.h"

namespace
{
const float kPi = 3.14159265f;
const float kKeyStep = kPi / 36.0f;    // 5 degrees per key press
const float kPixelStep = kPi / 360.0f; // half a degree per dragged pixel
// Stays about 3 degrees short of straight up or down, where the view direction would be parallel
// to the up vector given to LookAtWorldPoint.
const float kPitchLimit = kPi / 2.0f - 0.05f;
// Engine key codes of the arrow keys and Escape.
const unsigned int KEY_ESCAPE = 10;
const unsigned int KEY_LEFT = 37;
const unsigned int KEY_UP = 38;
const unsigned int KEY_RIGHT = 39;
const unsigned int KEY_DOWN = 40;
} // namespace

// Keeps the file name's pointer without copying it, so the string has to live until CreateScene
// has run.
SceneViewer::SceneViewer(const char* pcSceneFile, int iWidth, int iHeight)
    : NiApplication("Kickvale Scene Viewer", iWidth, iHeight)
    , m_pcSceneFile(pcSceneFile)
    , m_fYaw(0.0f)
    , m_fPitch(0.3f)
    , m_bDragging(false)
    , m_iDragX(0)
    , m_iDragY(0)
{
}

bool SceneViewer::CreateScene()
{
    NiApplication::CreateScene();
    if (!m_spScene)
        return false;
    // No file name is not an error: the viewer then runs with the base class's scene alone.
    if (!m_pcSceneFile)
        return true;
    NiStream kStream;
    if (!kStream.LoadFile(m_pcSceneFile))
    {
        xni_error_msg("viewer: could not load <%s> <%s>\n", m_pcSceneFile, NiStream::GetErrorText());
        return false;
    }
    for (unsigned int ui = 0; ui < kStream.GetObjectCount(); ++ui)
    {
        // Only objects that can stand in the scene graph are attached; other top-level objects in
        // the file are skipped.
        NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(ui));
        if (pkObject)
            m_spScene->AttachChild(pkObject);
    }
    return true;
}

bool SceneViewer::Initialize()
{
    ShowFrameRate(true);
    if (!NiApplication::Initialize())
        return false;
    PlaceCamera();
    return true;
}

void SceneViewer::PlaceCamera()
{
    if (!m_spCamera || !m_spScene)
        return;
    const NiBound& kBound = m_spScene->GetWorldBound();
    // An empty scene has no radius; 1 keeps the distance and the depth range above zero.
    const float fRadius = kBound.GetRadius() > 0.0f ? kBound.GetRadius() : 1.0f;
    // Far enough for the whole sphere to fit the frustum's narrower half-angle.
    const float fDistance = fRadius * 6.0f;
    const NiPoint3& kCenter = kBound.GetCenter();
    // With radius 10, yaw 0 and pitch 0.3 the distance is 60 and the offset about (57.3, 0, 17.7).
    const NiPoint3 kOffset(fDistance * NiCos(m_fPitch) * NiCos(m_fYaw),
                           fDistance * NiCos(m_fPitch) * NiSin(m_fYaw), fDistance * NiSin(m_fPitch));
    m_spCamera->SetTranslate(kCenter + kOffset);
    // Carries the new position into the world transform before the camera is aimed from it; the
    // last Update does the same for the rotation.
    m_spCamera->Update(0.0f, false);
    m_spCamera->LookAtWorldPoint(kCenter, NiPoint3(0.0f, 0.0f, 1.0f));
    NiFrustum kFrustum = m_spCamera->GetViewFrustum();
    // The planes touch the sphere's front and back: radius 10 gives 50 and 70.
    kFrustum.m_fNear = fDistance - fRadius > fRadius * 0.01f ? fDistance - fRadius : fRadius * 0.01f;
    kFrustum.m_fFar = fDistance + fRadius;
    m_spCamera->SetViewFrustum(kFrustum);
    m_spCamera->Update(0.0f, false);
}

void SceneViewer::Turn(float fYaw, float fPitch)
{
    m_fYaw += fYaw;
    m_fPitch += fPitch;
    if (m_fPitch > kPitchLimit)
        m_fPitch = kPitchLimit;
    if (m_fPitch < -kPitchLimit)
        m_fPitch = -kPitchLimit;
    PlaceCamera();
}

bool SceneViewer::OnKeyDown(unsigned int uiKey, unsigned int)
{
    switch (uiKey)
    {
        case KEY_LEFT: Turn(-kKeyStep, 0.0f); return true;
        case KEY_RIGHT: Turn(kKeyStep, 0.0f); return true;
        case KEY_UP: Turn(0.0f, kKeyStep); return true;
        case KEY_DOWN: Turn(0.0f, -kKeyStep); return true;
        case KEY_ESCAPE: QuitApplication(); return true;
        default: return false;
    }
}

bool SceneViewer::OnMouseButtonDown(int iX, int iY, unsigned int uiButton, unsigned int)
{
    if (uiButton != 1)
        return false;
    m_bDragging = true;
    m_iDragX = iX;
    m_iDragY = iY;
    return true;
}

bool SceneViewer::OnMouseButtonUp(int, int, unsigned int uiButton, unsigned int)
{
    if (uiButton != 1)
        return false;
    m_bDragging = false;
    return true;
}

bool SceneViewer::OnMouseMove(int iX, int iY, unsigned int uiFlags)
{
    // The flag is checked too, since a release outside the window may never reach OnMouseButtonUp.
    if (!m_bDragging || !(uiFlags & NiMouseButtonState::FLAG_LEFT))
        return false;
    Turn((iX - m_iDragX) * kPixelStep, (iY - m_iDragY) * kPixelStep);
    // Each move counts from the previous one, so 20 pixels turn 10 degrees however many events
    // they arrive in.
    m_iDragX = iX;
    m_iDragY = iY;
    return true;
}
