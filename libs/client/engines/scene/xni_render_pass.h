// xni_render_pass: draws several scenes through one camera in one accumulation, so the
// alpha-sorted geometry of all of them is sorted together. Made on the stack for one frame:
// begin hands the camera to the renderer and starts its accumulator, draw culls and shows a
// scene, end draws what the accumulator collected and puts the renderer's accumulator back.
#pragma once

#include "libs/engine/core/render/NiAccumulator.h"
#include "libs/engine/core/camera/NiCamera.h"

struct xni_services;

class xni_render_pass
{
public:
    // The services give the application's activity (none: always active).
    explicit xni_render_pass(NiCamera* camera, const xni_services* services = nullptr);
    ~xni_render_pass();
    xni_render_pass(const xni_render_pass&) = delete;
    xni_render_pass& operator=(const xni_render_pass&) = delete;

    // True when the pass began now; false while active already or without camera or renderer.
    bool begin();
    void draw(NiAVObject* scene);
    void end();

    bool is_active() const { return (m_flags & 1u) != 0; }

private:
    unsigned int m_flags = 0;
    NiAccumulatorPtr m_saved;
    NiAccumulatorPtr m_active;
    NiCameraPtr m_camera;
    const xni_services* m_services = nullptr;
};
