// The model control on a real device: the scene tool's model view scene drawn off-screen by the
// complex behaviour, its picture shown by the control's view decal and read back from the
// back buffer.
#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/c_ctrl_model_behavior_complex.h"
#include "tests/libs/client/menus/model_test_support.h"
#include "tests/libs/client/menus/win32/device_screen.h"
#include "tests/libs/engine/scene_tool_run.h"

#include <doctest/doctest.h>

namespace
{
// The model fixture drawing with the device's renderer.
class DeviceModelFixture : public ModelFixture
{
public:
    explicit DeviceModelFixture(NiRenderer* renderer)
        : m_renderer(renderer)
    {
    }
    NiRenderer* get_renderer() override { return m_renderer; }

private:
    NiRenderer* m_renderer;
};

struct Place
{
    float x = 0.0f;
    float y = 0.0f;
    void add(float more_x, float more_y)
    {
        x += more_x;
        y += more_y;
    }
    void average(int count)
    {
        x /= count > 0 ? static_cast<float>(count) : 1.0f;
        y /= count > 0 ? static_cast<float>(count) : 1.0f;
    }
};

struct Stands
{
    int red = 0;
    int blue = 0;
    int background = 0; // the picture's grey
    Place red_at;       // mean column and row of each colour
    Place blue_at;
};

// The red and the blue stand in a read-back square of the given side.
Stands FindStands(const std::vector<DevicePixel>& picture, int side)
{
    Stands stands;
    for (size_t i = 0; i < picture.size(); ++i)
    {
        const DevicePixel& p = picture[i];
        const float x = static_cast<float>(static_cast<int>(i) % side);
        const float y = static_cast<float>(static_cast<int>(i) / side);
        if (p.r > 150 && p.g < 60 && p.b < 60)
        {
            ++stands.red;
            stands.red_at.add(x, y);
        }
        else if (p.b > 150 && p.r < 60 && p.g < 60)
        {
            ++stands.blue;
            stands.blue_at.add(x, y);
        }
        else if (p.r == 0x80 && p.g == 0x80 && p.b == 0x80)
        {
            ++stands.background;
        }
    }
    stands.red_at.average(stands.red);
    stands.blue_at.average(stands.blue);
    return stands;
}

const int kSide = 256; // the control's size on the screen

// Draws the window to the back buffer and reads the control's square back.
std::vector<DevicePixel> DrawAndRead(DeviceScreen& device, c_ctrl_window& window)
{
    device.BeginFrame();
    window.draw(device.renderer, false);
    device.EndFrame();
    std::vector<DevicePixel> picture = device.Read(0, 0, kSide, kSide);
    device.renderer->DisplayFrame();
    return picture;
}
} // namespace

TEST_CASE("model control on a device: a look-at frames the named stands, the camera circling them")
{
    DeviceScreen device;
    DeviceModelFixture fixture(device.renderer);
    const ToolRun run = RunTool("write model_view model_view.nif");
    REQUIRE_MESSAGE(run.dwExitCode == 0, run.kOutput);
    MenuFixture::WriteScrambled("menu_model_view.cml",
                                "<window\n"
                                "  <control type=model id=95 left=0 top=0 width=256 height=256\n"
                                "    <camera behavior=complex>\n"
                                "    <renderstate bgcolor=808080>\n"
                                "    <object clone=0 file=model_view.nif>>\n"
                                ">\n");
    RecordingWindow window;
    window.set_user_data(device.renderer);
    window.set_services(&fixture.menus.services);
    REQUIRE(window.init_window(TestState(), 0, 0, 0, 1024, 768) == 0);
    REQUIRE(window.load_from_file("menu_model_view.cml", nullptr, ".", nullptr, &fixture.menus.settings));
    c_ctrl_model* model = dynamic_cast<c_ctrl_model*>(window.find_control(95, true));
    REQUIRE(model);
    REQUIRE(model->get_window_camera().is_initialized());

    // The west stands' part: "TW1" and the "TW2" beside it are framed.
    c_ctrl_model_behavior_complex::msg_look_at look;
    look.part = "TRIB_W";
    CHECK(model->handle_message(look).handled);
    ModelFixture::SetFrameDelta(0.0f);
    model->update(16);
    const Stands first = FindStands(DrawAndRead(device, window), kSide);
    CHECK(first.background > kSide * kSide / 4);
    CHECK(first.red > 100);
    CHECK(first.blue > 100);
    // The camera starts above the (+x, +y) side: the red stand is the nearer one, so it shows
    // lower, and to the right (the picture is neither upside down nor mirrored).
    CHECK(first.red_at.x > first.blue_at.x);
    CHECK(first.red_at.y > first.blue_at.y);

    // Half a turn on (the angle grows by the frame time, 0.2 s at most a frame): the camera
    // looks from the other side, so the stands change sides in the picture.
    ModelFixture::SetFrameDelta(0.2f);
    for (int frame = 0; frame < 16; ++frame)
        model->update(16);
    const Stands second = FindStands(DrawAndRead(device, window), kSide);
    CHECK(second.red > 100);
    CHECK(second.blue > 100);
    CHECK(second.red_at.x < second.blue_at.x);
    CHECK(second.red_at.y < second.blue_at.y);
}
