/*
 * Keeps a projected shadow in step with a moving caster. create builds the camera, the recorder
 * with its override properties, the texture and the effect, and marks the object initialised only
 * once all of them exist. From then on render drives the work: it aims the camera, redraws the
 * silhouette when one is due, and then recomputes the projection from the camera's new placement.
 * The constructor and destructor link the object into the process-wide list, whether or not it was
 * ever created.
 */
#include "libs/client/engines/shadows/c_xni_shadow_object.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/lights/xni_effect_helpers.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiShadeProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_SHADOW_SOURCE "Engines/Xni_shadow"

namespace
{
// The camera stands halfway along its far distance, which leaves room for the caster on both sides
// of its centre. The ratio keeps the near plane from falling below far / 10000, here 1.
const float kCameraDistance = 5000.0f;
const float kFar = 10000.0f;
const float kMaxFarNearRatio = 10000.0f;
const float kMinNear = 0.1f;

// The list head is made on first use and never freed: shadow objects of static lifetime may
// leave it after everything else has gone.
NiIntrusiveList& shadow_list()
{
    // Process-wide: the register of live shadows the frame walks; lives as long as the process.
    static NiIntrusiveList* list = new NiIntrusiveList;
    return *list;
}

float largest(float a, float b, float c)
{
    float m = a > b ? a : b;
    return m > c ? m : c;
}
} // namespace

c_xni_shadow_object::c_xni_shadow_object()
{
    name = "c_xni_shadow_object";
    set_uninitialized();
    m_link.m_pkOwner = this;
    shadow_list().PushBack(&m_link);
}

// release(0) does nothing on an object that is not initialised, for instance after a create that
// failed halfway, so the references are dropped here as well.
c_xni_shadow_object::~c_xni_shadow_object()
{
    release(0);
    shadow_list().Unlink(&m_link);
    m_recorder = nullptr;
    m_affected = nullptr;
    m_caster = nullptr;
    m_effect = nullptr;
    m_texture = nullptr;
    m_spRenderer = nullptr;
    m_camera = nullptr;
}

c_xni_shadow_object* c_xni_shadow_object::first()
{
    return NiIntrusiveOwnerNode<c_xni_shadow_object>::OwnerOf(shadow_list().GetHead());
}

c_xni_shadow_object* c_xni_shadow_object::next() const
{
    return NiIntrusiveOwnerNode<c_xni_shadow_object>::OwnerOf(m_link.m_pkNext);
}

// Each failure returns at once and leaves the members made so far in place with the object still
// uninitialised. The calls that need a finished shadow then refuse to work, and release(1) or the
// destructor clears the rest.
int c_xni_shadow_object::create(NiNode* caster, NiNode* affected, NiRenderer* renderer, unsigned int detail)
{
    if (!caster)
    {
        error_msg(" %s(%d) : error : illegal NULL caster node ptr\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    if (!affected)
    {
        error_msg(" %s(%d) : error : illegal NULL affected node ptr\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    if (detail <= 4)
    {
        debug_msg(" %s(%d) : warning : shadow's detail level upgraded, was %d will be %d\n",
                  XNI_SHADOW_SOURCE, __LINE__, static_cast<int>(detail), 4);
        detail = 4;
    }

    m_camera = new (std::nothrow) NiCamera;
    if (!m_camera)
    {
        error_msg(" %s(%d) : error : not enough memory for camera\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    // Only a starting place: position_camera moves the camera on every render that gets past its
    // checks.
    m_camera->SetTranslate(NiPoint3(0.0f, kCameraDistance, 0.0f));
    m_camera->UpdateDownward(0.0f, false);
    NiFrustum frustum = m_camera->GetViewFrustum();
    // With the present constants this is the largest of 100, 1 and 0.1, so the near plane lies at
    // 100.
    frustum.m_fNear = largest(100.0f, kFar / kMaxFarNearRatio, kMinNear);
    frustum.m_fFar = kFar;
    m_camera->SetViewFrustum(frustum);
    m_camera->InvalidateScreenPolygons();

    m_recorder = new (std::nothrow) c_xni_property_recorder;
    if (!m_recorder ||
        m_color.create(NiVertexColorProperty::SOURCE_IGNORE, NiVertexColorProperty::LIGHTING_E) != 0)
    {
        error_msg(" %s(%d) : error : not enough memory for material property\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    // The four overrides are of four different property types, as the recorder's swap and its undo
    // need.
    m_recorder->add_property(m_color.get_property());
    NiPointer<NiMaterialProperty> material = new (std::nothrow) NiMaterialProperty;
    if (!material)
    {
        error_msg(" %s(%d) : error : not enough memory for material property\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    // With vertex colours ignored and lighting reduced to the emissive part, this emittance alone
    // gives the silhouette its flat grey, whatever lights or colours the caster has.
    material->SetEmittance(NiColor(0.55f, 0.55f, 0.55f));
    material->SetAlpha(0.25f);
    m_recorder->add_property(material);
    NiPointer<NiTexturingProperty> texturing = new (std::nothrow) NiTexturingProperty;
    if (!texturing)
    {
        error_msg(" %s(%d) : error : not enough memory for material property\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    // A texturing property with nothing set stands in for the caster's own, so that its textures
    // do not show in the silhouette.
    m_recorder->add_property(texturing);
    NiPointer<NiShadeProperty> shade = new (std::nothrow) NiShadeProperty;
    if (!shade)
    {
        error_msg(" %s(%d) : error : not enough memory for shade property\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    shade->SetSmooth(true);
    m_recorder->add_property(shade);

    m_spRenderer = renderer;
    if (!renderer)
    {
        error_msg(" %s(%d) : error : NULL renderer ptr\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    // The recorder reaches the renderer through the camera, so without this it would draw nothing.
    m_camera->SetRenderer(renderer);

    NiTextureFormatPrefs prefs;
    prefs.m_ePixelLayout = renderer->GetColorDepth() == 16 ? NiTextureFormatPrefs::HIGH_COLOR_16
                                                           : NiTextureFormatPrefs::TRUE_COLOR_32;
    prefs.m_eMipMapped = NiTextureFormatPrefs::MIP_DEFAULT;
    prefs.m_eAlphaFormat = NiTextureFormatPrefs::ALPHA_DEFAULT;
    // Detail 4 gives a side of 16, 8 gives 256 and 15 gives 32768. From 16 upwards the side is 0,
    // which skips the texture and ends in the failure below.
    const unsigned int side = detail < 16 ? 1u << detail : 0u;
    m_texture = side ? NiRenderedTexture::Create(side, side, renderer, prefs) : nullptr;
    if (!m_texture)
    {
        // Failure, so the owner falls back to a static shadow.
        error_msg(" %s(%d) : Cannot create offscreen framebuffer\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }

    m_effect = new (std::nothrow) NiTextureEffect;
    if (!m_effect)
    {
        error_msg(" %s(%d) : error : not enough memory for shadow\n", XNI_SHADOW_SOURCE, __LINE__);
        return kFailure;
    }
    m_effect->SetEffectTexture(m_texture);
    m_effect->SetTextureFilter(NiTexturingProperty::FILTER_TRILERP);
    // Clamping repeats the border texels outside the texture. The frustum leaves a margin round
    // the caster, so those texels are the white background and the silhouette does not tile across
    // the affected node.
    m_effect->SetTextureClamp(NiTexturingProperty::CLAMP_S_CLAMP_T);
    m_effect->SetTextureType(NiTextureEffect::PROJECTED_SHADOW);
    // Texture coordinates come from world positions, which is why update_projection builds its
    // matrix from the camera's world vectors.
    m_effect->SetTextureCoordGen(NiTextureEffect::WORLD_PARALLEL);
    m_effect->UpdateProjection();

    m_caster = caster;
    xni_attach_effect(m_effect, affected);
    // Makes the first render draw, since the new texture holds no silhouette yet.
    m_drawn = false;
    state = 1;
    return 0;
}

int c_xni_shadow_object::set_affected_node(NiNode* node)
{
    if (!is_initialized() || !node || !m_effect)
        return kFailure;
    if (node == m_affected)
        return 0;
    // The effect leaves its former nodes first; otherwise the shadow would fall on the old node
    // and the new one together.
    m_effect->DetachAllAffectedNodes();
    xni_attach_effect(m_effect, node);
    m_affected = node;
    return 0;
}

// Places the camera against the light direction from the centre of the caster's world bound and
// fits the frustum round that bound. The bound must be current, so the caster has to be updated
// before this runs.
int c_xni_shadow_object::position_camera(float time)
{
    if (!is_initialized() || !m_camera || !m_caster)
        return kFailure;
    const NiPoint3 center = m_caster->GetWorldBound().GetCenter();
    const float radius = m_caster->GetWorldBound().GetRadius();
    const NiPoint3& d = m_direction;
    m_camera->SetTranslate(center - d * kCameraDistance);
    // The world position has to be current before the camera is turned towards a world point; the
    // second update below carries the new rotation into the world vectors that update_projection
    // reads.
    m_camera->UpdateDownward(time, false);

    NiPoint3 up;
    // Takes the axis along which the light direction has its smallest component, so that up is
    // never parallel to the view. The default (0, -1, 0) gives (1, 0, 0), and a light along x
    // gives (0, 1, 0).
    if (d.x * d.x < d.y * d.y)
        up = d.z * d.z < d.x * d.x ? NiPoint3(0, 0, 1) : NiPoint3(1, 0, 0);
    else
        up = d.z * d.z < d.y * d.y ? NiPoint3(0, 0, 1) : NiPoint3(0, 1, 0);
    m_camera->LookAtWorldPoint(center, up);
    m_camera->UpdateDownward(time, false);

    // The distance is measured, so the opening still fits when the direction is not of unit
    // length. The window is the radius over the distance plus 5 percent: radius 50 at 5000 gives
    // 0.0105 to each side. A distance of zero gives an empty window instead of a division by zero.
    const float distance = (center - m_camera->GetWorldTranslate()).Length();
    const float half = distance > 0.0f ? 1.05f * radius / distance : 0.0f;
    NiFrustum frustum = m_camera->GetViewFrustum();
    frustum.m_fLeft = -half;
    frustum.m_fRight = half;
    frustum.m_fTop = half;
    frustum.m_fBottom = -half;
    frustum.m_fNear = largest(frustum.m_fNear, frustum.m_fFar / kMaxFarNearRatio, kMinNear);
    m_camera->SetViewFrustum(frustum);
    m_camera->InvalidateScreenPolygons();
    return 0;
}

// Maps a world point p to u = 0.5 + right.(p - eye) / size and v = 0.5 - up.(p - eye) / size; v is
// turned round because texture rows run downwards. It reads the camera's world vectors, so
// position_camera has to come first.
int c_xni_shadow_object::update_projection()
{
    if (!is_initialized() || !m_camera || !m_caster || !m_effect)
        return kFailure;
    // 2.1 is twice the 1.05 of the camera's window, so the texture covers the same width at the
    // caster's centre. For radius 50 the size is 105, and a point 50 to the right of the axis gets
    // u = 0.976. An empty bound leaves the previous projection as it was.
    const float size = 2.1f * m_caster->GetWorldBound().GetRadius();
    if (size <= 0.0f)
        return 0;
    const NiPoint3 right = m_camera->GetWorldRightVector() * (1.0f / size);
    const NiPoint3 up = m_camera->GetWorldUpVector() * (1.0f / size);
    const NiPoint3& eye = m_camera->GetWorldTranslate();
    NiMatrix3 projection;
    projection.SetRow(0, right);
    projection.SetRow(1, -up);
    projection.SetRow(2, NiPoint3(0.0f, 0.0f, 0.0f));
    m_effect->SetModelProjectionMatrix(projection);
    m_effect->SetModelProjectionTranslation(NiPoint3(0.5f - right.Dot(eye), 0.5f + up.Dot(eye), 0.0f));
    m_effect->UpdateDownward(0.0f, false);
    return 0;
}

int c_xni_shadow_object::render(float time)
{
    if (!is_initialized())
        return kFailure;
    // A shadow that is culled, switched off or in an inactive application is no error. Such calls
    // do not advance the refresh count either.
    if (!m_effect || !m_spRenderer || !m_caster || !m_texture || m_effect->GetAppCulled() ||
        !m_effect->GetSwitch() || !xni_scene_app_of(m_services).is_active())
        return 0;
    // Runs even when nothing is drawn, because the projection has to follow the caster between two
    // drawings.
    position_camera(time);
    const bool draw = !m_drawn || m_calls % m_refresh_every == 0;
    ++m_calls;
    if (draw)
    {
        m_spRenderer->PushRenderTarget(m_texture);
        // White is the neutral colour of the shadow texture: only the grey silhouette darkens the
        // affected node.
        m_spRenderer->PushBackgroundColor(NiColor(1.0f, 1.0f, 1.0f));
        m_camera->ClearViewport(NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER);
        m_camera->SetScene(m_caster);
        // The recorder serves this one render. The application's accumulator goes back in
        // afterwards, or the main scene would be drawn with the shadow's overrides.
        m_spRenderer->SetAccumulator(m_recorder);
        m_camera->Render();
        m_camera->DisplayFrame();
        m_spRenderer->SetAccumulator(xni_scene_app_of(m_services).get_accumulator());
        m_spRenderer->PopRenderTarget();
        m_spRenderer->PopBackgroundColor();
        m_drawn = true;
    }
    update_projection();
    return 0;
}

void c_xni_shadow_object::set_refresh(unsigned int every, unsigned int phase)
{
    // An interval of 0 becomes 1, which keeps the remainder here and in render from dividing by
    // zero. With every 3 and phase 2 the calls 1, 2, 5 and 8 draw: the first because nothing is
    // drawn yet, the others because the count is then 3, 6 and 9.
    m_refresh_every = every ? every : 1;
    m_calls = phase % m_refresh_every;
    m_drawn = false;
}

int c_xni_shadow_object::release(int force)
{
    // A nonzero force also clears what a failed create left behind. The result is 1 when something
    // was released and 0 when there was nothing to do.
    if (!force && !is_initialized())
        return 0;
    debug_msg("Releasing shadow object\n");
    if (m_effect)
        m_effect->DetachAllAffectedNodes();
    m_recorder = nullptr;
    m_caster = nullptr;
    m_effect = nullptr;
    m_texture = nullptr;
    m_color.release(0);
    if (m_camera)
    {
        // Someone may still hold the camera through get_camera; cut loose like this, it keeps
        // neither the caster nor the renderer alive.
        m_camera->SetScene(nullptr);
        m_camera->SetRenderer(nullptr);
    }
    m_camera = nullptr;
    m_spRenderer = nullptr;
    set_uninitialized();
    return 1;
}
